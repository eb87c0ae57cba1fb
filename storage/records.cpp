/*
 * Maps each record type to its database fields through one constant table per type, which pairs
 * each field name with a member pointer. Layout, Write and Read all walk the same table in order,
 * so the declared field list, what ToRecord writes and what FromRecord reads stay in step.
 * Messages and contact lists add numbered text fields after their fixed ones, their count clamped
 * to the type's maximum. The global SystemConfig instance is defined here as well.
 */
#include "storage/records.h"

#include <algorithm>

TSystemConfig SystemConfig;

namespace {

// One field of a record type: its name in the record and the member that
// holds it, text (with its capacity) or a 32-bit number. Each type's table
// gives the layout and both directions of the conversion, so they agree.
template <class R>
struct Field {
  // Exactly one of text and number is set: Text leaves number null, and Number leaves text null
  // with capacity 0. Layout, Write and Read test text to tell the two apart.
  const char* name;
  std::string R::*text;
  int32_t R::*number;
  uint16_t capacity;
};
template <class R>
constexpr Field<R> Text(const char* name, std::string R::*member, int capacity) {
  return {name, member, nullptr, static_cast<uint16_t>(capacity)};
}
template <class R>
constexpr Field<R> Number(const char* name, int32_t R::*member) {
  return {name, nullptr, member, 0};
}

template <class R, size_t N>
TDBFieldList Layout(const Field<R> (&fields)[N]) {
  TDBFieldList list;
  for (const auto& f : fields)
    list.push_back(f.text ? TDBFieldInfo(f.name, f.capacity) : TDBFieldInfo(f.name));
  return list;
}
template <class R, size_t N>
void Write(const R& from, const Field<R> (&fields)[N], TDBRecord& r) {
  for (const auto& f : fields) {
    // Every field of the table is written, an empty string or 0 included.
    if (f.text)
      r.SetString(f.name, from.*f.text);
    else
      r.SetInt(f.name, from.*f.number);
  }
}
// Only the fields the record holds: the others keep what they held.
template <class R, size_t N>
void Read(R& to, const Field<R> (&fields)[N], const TDBRecord& r) {
  for (const auto& f : fields) {
    // Reading a record that holds only "Name" into a TAddressBook leaves its Number as it was, so
    // FromRecord on a fresh object keeps the default of each absent field.
    if (!r.Has(f.name)) continue;
    if (f.text)
      to.*f.text = r.String(f.name);
    else
      to.*f.number = r.Int(f.name);
  }
}

// The numbered fields "Message[i]" / "Member[i]" of the growing layouts.
void AppendNumbered(TDBFieldList& list, const char* base, int count, int capacity) {
  // A count of zero or below appends nothing; FieldList(3) for a message appends three numbered
  // "Message" fields, indices 0 to 2.
  for (int i = 0; i < count; ++i)
    list.push_back(TDBFieldInfo(IndexedFieldName(base, i), static_cast<uint16_t>(capacity)));
}
// A line the record lacks writes as empty, so only the others are handed over.
template <size_t N>
void WriteNumbered(const std::array<std::string, N>& lines, const char* base, TDBRecord& r) {
  for (size_t i = 0; i < N; ++i)
    if (!lines[i].empty()) r.SetString(IndexedFieldName(base, static_cast<int>(i)), lines[i]);
}
// The numbered fields sort together in the record: one pass over them.
template <size_t N>
void ReadNumbered(std::array<std::string, N>& lines, const char* base, const TDBRecord& r) {
  // lower_bound on base plus "[" lands on the first numbered name in the record's sorted values.
  for (auto it = r.Values().lower_bound(std::string(base) + "["); it != r.Values().end(); ++it) {
    int i = IndexOfFieldName(it->first, base);
    // The first name that is no numbered name of base ends the pass, so fixed fields sorting after
    // the run are never looked at.
    if (i < 0) break;
    // Indices at or beyond N are skipped but the pass goes on; an array slot whose field the
    // record lacks keeps what it held.
    if (static_cast<size_t>(i) < N) lines[static_cast<size_t>(i)] = r.String(it->first);
  }
}

using AB = TAddressBook;
// Each table's order is the order of the declared layout, and its first entry is a text field in
// every table; where a reader takes the first text field as the key (RecordSnapshot::Prepare),
// this first entry is the key.
constexpr Field<AB> kAddressBookFields[] = {
    Text("Name", &AB::Name, AB::kNameSize),
    Text("Number", &AB::Number, AB::kNumberSize),
};

using PS = TPagerService;
constexpr Field<PS> kPagerServiceFields[] = {
    Text("Service Name", &PS::ServiceName, PS::kNameSize),
    Text("Access ID", &PS::AccessID, PS::kAccessSize),
    Text("API_ID", &PS::API_ID, PS::kAccessSize),
    Text("Access Password", &PS::AccessPassword, PS::kAccessSize),
    Text("Parameter1", &PS::Parameter1, PS::kParameterSize),
    Text("Parameter2", &PS::Parameter2, PS::kParameterSize),
    Text("Parameter3", &PS::Parameter3, PS::kParameterSize),
    Text("Parameter4", &PS::Parameter4, PS::kParameterSize),
    Number("Protocol", &PS::Protocol),
    Text("Capability", &PS::Capability, PS::kCapabilitySize),
    Text("Comment", &PS::Comment, PS::kCommentSize),
    Text("Accepted Reply", &PS::AcceptedReply, PS::kParameterSize),
};

// Followed by the numbered "Message" lines.
using MT = TMessageType;
constexpr Field<MT> kMessageFields[] = {
    Text("ID", &MT::ID, MT::kIDSize),
    Text("Recipient", &MT::Recipient, MT::kRecipientSize),
    Number("Type", &MT::Type),
    Number("Sent", &MT::Sent),
    Text("Receipt", &MT::Receipt, MT::kReceiptSize),
    Text("Folder", &MT::Folder, MT::kFolderSize),
    Number("NbrMsgLines", &MT::NbrMsgLines),
};
constexpr const char* kMessageLine = "Message";

using SC = TSystemConfig;
constexpr Field<SC> kSystemConfigFields[] = {
    Text("ID", &SC::ID, SC::kIDSize),
    Number("Language", &SC::Language),
    Text("Skin", &SC::Skin, SC::kSkinSize),
    Number("LinkType", &SC::LinkType),
    Text("SenderID", &SC::SenderID, SC::kSenderIDSize),
    Text("SMS Central", &SC::SMSCentral, SC::kCentralSize),
    Text("CommPort", &SC::CommPort, SC::kPortSize),
    Text("MobilePort", &SC::MobilePort, SC::kPortSize),
    Text("MobilePhoneSpeed", &SC::MobilePhoneSpeed, SC::kSpeedSize),
    Number("CharacterSet", &SC::CharacterSet),
    Text("DialPrefix", &SC::DialPrefix, SC::kDialPrefixSize),
    Number("FirstRun", &SC::FirstRun),
    Number("MultipleMsgsDelay", &SC::MultipleMsgsDelay),
};

using SR = TSkinRecord;
constexpr Field<SR> kSkinFields[] = {
    Text("Name", &SR::Name, SR::kNameSize),
    Text("FileName", &SR::FileName, SR::kFileNameSize),
    Text("Cut", &SR::Cut, SR::kCutSize),
    Text("Control", &SR::Control, SR::kControlSize),
    Text("BrowserOffset", &SR::BrowserOffset, SR::kBrowserOffsetSize),
    Text("Digits", &SR::Digits, SR::kDigitsSize),
};

// Followed by the numbered "Member" names.
using CL = TContactListInit;
constexpr Field<CL> kContactListFields[] = {
    Text("ListName", &CL::ListName, CL::kNameSize),
    Number("NbrMembers", &CL::NbrMembers),
};
constexpr const char* kListMember = "Member";

}  // namespace

TDBFieldList TAddressBook::FieldList() { return Layout(kAddressBookFields); }
void TAddressBook::ToRecord(TDBRecord& r) const { Write(*this, kAddressBookFields, r); }
void TAddressBook::FromRecord(const TDBRecord& r) { Read(*this, kAddressBookFields, r); }

TDBFieldList TPagerService::FieldList() { return Layout(kPagerServiceFields); }
void TPagerService::ToRecord(TDBRecord& r) const { Write(*this, kPagerServiceFields, r); }
void TPagerService::FromRecord(const TDBRecord& r) { Read(*this, kPagerServiceFields, r); }

// One numbered line by default; FieldList(n) clamps n to kMaxLines.
TDBFieldList TMessageType::FieldList() { return FieldList(1); }
TDBFieldList TMessageType::FieldList(int lines) {
  TDBFieldList list = Layout(kMessageFields);
  AppendNumbered(list, kMessageLine, std::min(lines, kMaxLines), kLineSize);
  return list;
}
// The fixed fields first, then only the non-empty lines.
void TMessageType::ToRecord(TDBRecord& r) const {
  Write(*this, kMessageFields, r);
  WriteNumbered(Message, kMessageLine, r);
}
void TMessageType::FromRecord(const TDBRecord& r) {
  // Lines are filled by the index in each stored name, not by NbrMsgLines, so a count that
  // disagrees with the stored lines does not change which lines are filled.
  Read(*this, kMessageFields, r);
  ReadNumbered(Message, kMessageLine, r);
}

TDBFieldList TSystemConfig::FieldList() { return Layout(kSystemConfigFields); }
void TSystemConfig::ToRecord(TDBRecord& r) const { Write(*this, kSystemConfigFields, r); }
void TSystemConfig::FromRecord(const TDBRecord& r) { Read(*this, kSystemConfigFields, r); }

TDBFieldList TSkinRecord::FieldList() { return Layout(kSkinFields); }
void TSkinRecord::ToRecord(TDBRecord& r) const { Write(*this, kSkinFields, r); }
void TSkinRecord::FromRecord(const TDBRecord& r) { Read(*this, kSkinFields, r); }

// No members by default: the bare layout holds only ListName and NbrMembers.
TDBFieldList TContactListInit::FieldList() { return FieldList(0); }
TDBFieldList TContactListInit::FieldList(int members) {
  TDBFieldList list = Layout(kContactListFields);
  // The member count is clamped to kMaxMembers, as message lines are to kMaxLines.
  AppendNumbered(list, kListMember, std::min(members, kMaxMembers), kMemberSize);
  return list;
}
void TContactListInit::ToRecord(TDBRecord& r) const {
  Write(*this, kContactListFields, r);
  WriteNumbered(Member, kListMember, r);
}
void TContactListInit::FromRecord(const TDBRecord& r) {
  // As for messages, members are filled by their stored indices, and NbrMembers plays no part in
  // which ones are set.
  Read(*this, kContactListFields, r);
  ReadNumbered(Member, kListMember, r);
}
