#include "storage/records.h"

TSystemConfig SystemConfig;

namespace {

void Take(const TDBRecord& r, const char* field, std::string& member) {
  if (r.Has(field)) member = r.String(field);
}
void Take(const TDBRecord& r, const char* field, int32_t& member) {
  if (r.Has(field)) member = r.Int(field);
}

}  // namespace

TDBFieldList TAddressBook::FieldList() {
  return {TDBFieldInfo("Name", kNameSize), TDBFieldInfo("Number", kNumberSize)};
}
void TAddressBook::ToRecord(TDBRecord& r) const {
  r.SetString("Name", Name);
  r.SetString("Number", Number);
}
void TAddressBook::FromRecord(const TDBRecord& r) {
  Take(r, "Name", Name);
  Take(r, "Number", Number);
}

TDBFieldList TPagerService::FieldList() {
  return {TDBFieldInfo("Service Name", kNameSize), TDBFieldInfo("Access ID", kAccessSize),
          TDBFieldInfo("API_ID", kAccessSize),     TDBFieldInfo("Access Password", kAccessSize),
          TDBFieldInfo("Parameter1", kParameterSize), TDBFieldInfo("Parameter2", kParameterSize),
          TDBFieldInfo("Parameter3", kParameterSize), TDBFieldInfo("Parameter4", kParameterSize),
          TDBFieldInfo("Protocol"),                TDBFieldInfo("Capability", kCapabilitySize),
          TDBFieldInfo("Comment", kCommentSize)};
}
void TPagerService::ToRecord(TDBRecord& r) const {
  r.SetString("Service Name", ServiceName);
  r.SetString("Access ID", AccessID);
  r.SetString("API_ID", API_ID);
  r.SetString("Access Password", AccessPassword);
  r.SetString("Parameter1", Parameter1);
  r.SetString("Parameter2", Parameter2);
  r.SetString("Parameter3", Parameter3);
  r.SetString("Parameter4", Parameter4);
  r.SetInt("Protocol", Protocol);
  r.SetString("Capability", Capability);
  r.SetString("Comment", Comment);
}
void TPagerService::FromRecord(const TDBRecord& r) {
  Take(r, "Service Name", ServiceName);
  Take(r, "Access ID", AccessID);
  Take(r, "API_ID", API_ID);
  Take(r, "Access Password", AccessPassword);
  Take(r, "Parameter1", Parameter1);
  Take(r, "Parameter2", Parameter2);
  Take(r, "Parameter3", Parameter3);
  Take(r, "Parameter4", Parameter4);
  Take(r, "Protocol", Protocol);
  Take(r, "Capability", Capability);
  Take(r, "Comment", Comment);
}

TDBFieldList TMessageType::FieldList() { return FieldList(1); }
TDBFieldList TMessageType::FieldList(int lines) {
  TDBFieldList list = {TDBFieldInfo("ID", kIDSize),          TDBFieldInfo("Recipient", kRecipientSize),
                       TDBFieldInfo("Type"),                 TDBFieldInfo("Sent"),
                       TDBFieldInfo("Receipt", kReceiptSize), TDBFieldInfo("Folder", kFolderSize),
                       TDBFieldInfo("NbrMsgLines")};
  for (int i = 0; i < lines && i < kMaxLines; ++i)
    list.push_back(TDBFieldInfo(IndexedFieldName("Message", i), kLineSize));
  return list;
}
void TMessageType::ToRecord(TDBRecord& r) const {
  r.SetString("ID", ID);
  r.SetString("Recipient", Recipient);
  r.SetInt("Type", Type);
  r.SetInt("Sent", Sent);
  r.SetString("Receipt", Receipt);
  r.SetString("Folder", Folder);
  r.SetInt("NbrMsgLines", NbrMsgLines);
  // A line the record lacks writes as empty, so only the others are handed over.
  for (int i = 0; i < kMaxLines; ++i)
    if (!Message[static_cast<size_t>(i)].empty())
      r.SetString(IndexedFieldName("Message", i), Message[static_cast<size_t>(i)]);
}
void TMessageType::FromRecord(const TDBRecord& r) {
  Take(r, "ID", ID);
  Take(r, "Recipient", Recipient);
  Take(r, "Type", Type);
  Take(r, "Sent", Sent);
  Take(r, "Receipt", Receipt);
  Take(r, "Folder", Folder);
  Take(r, "NbrMsgLines", NbrMsgLines);
  // The numbered fields sort together in the record: one pass over them.
  for (auto it = r.Values().lower_bound("Message["); it != r.Values().end(); ++it) {
    int i = IndexOfFieldName(it->first, "Message");
    if (i < 0) break;
    if (i < kMaxLines) Message[static_cast<size_t>(i)] = r.String(it->first);
  }
}

TDBFieldList TSystemConfig::FieldList() {
  return {TDBFieldInfo("ID", kIDSize),           TDBFieldInfo("Language"),
          TDBFieldInfo("Skin", kSkinSize),       TDBFieldInfo("LinkType"),
          TDBFieldInfo("SenderID", kSenderIDSize), TDBFieldInfo("SMS Central", kCentralSize),
          TDBFieldInfo("CommPort", kPortSize),   TDBFieldInfo("MobilePort", kPortSize),
          TDBFieldInfo("MobilePhoneSpeed", kSpeedSize), TDBFieldInfo("CharacterSet"),
          TDBFieldInfo("DialPrefix", kDialPrefixSize), TDBFieldInfo("FirstRun"),
          TDBFieldInfo("MultipleMsgsDelay")};
}
void TSystemConfig::ToRecord(TDBRecord& r) const {
  r.SetString("ID", ID);
  r.SetInt("Language", Language);
  r.SetString("Skin", Skin);
  r.SetInt("LinkType", LinkType);
  r.SetString("SenderID", SenderID);
  r.SetString("SMS Central", SMSCentral);
  r.SetString("CommPort", CommPort);
  r.SetString("MobilePort", MobilePort);
  r.SetString("MobilePhoneSpeed", MobilePhoneSpeed);
  r.SetInt("CharacterSet", CharacterSet);
  r.SetString("DialPrefix", DialPrefix);
  r.SetInt("FirstRun", FirstRun);
  r.SetInt("MultipleMsgsDelay", MultipleMsgsDelay);
}
void TSystemConfig::FromRecord(const TDBRecord& r) {
  Take(r, "ID", ID);
  Take(r, "Language", Language);
  Take(r, "Skin", Skin);
  Take(r, "LinkType", LinkType);
  Take(r, "SenderID", SenderID);
  Take(r, "SMS Central", SMSCentral);
  Take(r, "CommPort", CommPort);
  Take(r, "MobilePort", MobilePort);
  Take(r, "MobilePhoneSpeed", MobilePhoneSpeed);
  Take(r, "CharacterSet", CharacterSet);
  Take(r, "DialPrefix", DialPrefix);
  Take(r, "FirstRun", FirstRun);
  Take(r, "MultipleMsgsDelay", MultipleMsgsDelay);
}

TDBFieldList TSkinRecord::FieldList() {
  return {TDBFieldInfo("Name", kNameSize),       TDBFieldInfo("FileName", kFileNameSize),
          TDBFieldInfo("Cut", kCutSize),         TDBFieldInfo("Control", kControlSize),
          TDBFieldInfo("BrowserOffset", kBrowserOffsetSize), TDBFieldInfo("Digits", kDigitsSize)};
}
void TSkinRecord::ToRecord(TDBRecord& r) const {
  r.SetString("Name", Name);
  r.SetString("FileName", FileName);
  r.SetString("Cut", Cut);
  r.SetString("Control", Control);
  r.SetString("BrowserOffset", BrowserOffset);
  r.SetString("Digits", Digits);
}
void TSkinRecord::FromRecord(const TDBRecord& r) {
  Take(r, "Name", Name);
  Take(r, "FileName", FileName);
  Take(r, "Cut", Cut);
  Take(r, "Control", Control);
  Take(r, "BrowserOffset", BrowserOffset);
  Take(r, "Digits", Digits);
}

TDBFieldList TContactListInit::FieldList() { return FieldList(0); }
TDBFieldList TContactListInit::FieldList(int members) {
  TDBFieldList list = {TDBFieldInfo("ListName", kNameSize), TDBFieldInfo("NbrMembers")};
  for (int i = 0; i < members && i < kMaxMembers; ++i)
    list.push_back(TDBFieldInfo(IndexedFieldName("Member", i), kMemberSize));
  return list;
}
void TContactListInit::ToRecord(TDBRecord& r) const {
  r.SetString("ListName", ListName);
  r.SetInt("NbrMembers", NbrMembers);
  for (int i = 0; i < kMaxMembers; ++i)
    if (!Member[static_cast<size_t>(i)].empty())
      r.SetString(IndexedFieldName("Member", i), Member[static_cast<size_t>(i)]);
}
void TContactListInit::FromRecord(const TDBRecord& r) {
  Take(r, "ListName", ListName);
  Take(r, "NbrMembers", NbrMembers);
  for (auto it = r.Values().lower_bound("Member["); it != r.Values().end(); ++it) {
    int i = IndexOfFieldName(it->first, "Member");
    if (i < 0) break;
    if (i < kMaxMembers) Member[static_cast<size_t>(i)] = r.String(it->first);
  }
}
