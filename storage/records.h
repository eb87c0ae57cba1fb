#pragma once
// The record types of the six databases, with their field layouts and
// capacities, and the enumerations stored in them.
#include <array>
#include <cstdint>
#include <string>

#include "common/message_type.h"
#include "storage/field_list.h"

enum MsgState : int32_t {
  msQueued = 0,
  msSending = 1,
  msSent = 2,
  msFailed = 3,
  msReceived = 4,
  msConfirmed = 5,  // delivery confirmed by the gateway
  // Handed over to the peer without a clear answer (a time-out, a cut reply,
  // an interruption): filed under "Sent", never resent by the program.
  msMayHaveBeenSent = 6,
};

enum LinkType : int32_t {
  ltModem = 1,
  ltInternet = 3,
  ltDirectLink = 4,
};

enum ServiceProtocol : int32_t {
  spInternet = 0,  // internet gateway
  spXIO = 1,       // TAP/IXO centre
  spUCP = 2,       // UCP centre
};

// 1-based positions in a service's Capability text of "0" and "1".
enum ServiceCapability : int {
  scFlash = 1,
  scRingTone = 2,
  scPicture = 3,
  scLogo = 4,
  scGroupLogo = 5,
  scWAPDownload = 6,
  scSenderID = 7,
  scDeliveryReport = 8,
};

// Each record type converts to and from the database's record. FromRecord
// takes only the fields the record holds, so fields outside a narrower
// layout keep what they held.

struct TAddressBook {
  static constexpr int kNameSize = 30, kNumberSize = 20;
  std::string Name;  // key
  std::string Number;

  static TDBFieldList FieldList();
  void ToRecord(TDBRecord& r) const;
  void FromRecord(const TDBRecord& r);
};

struct TPagerService {
  static constexpr int kNameSize = 30, kAccessSize = 30, kParameterSize = 200,
                       kCapabilitySize = 255, kCommentSize = 255;
  std::string ServiceName;  // "Service Name", key
  std::string AccessID;     // "Access ID"
  std::string API_ID;
  std::string AccessPassword;  // "Access Password"
  std::string Parameter1, Parameter2, Parameter3, Parameter4;
  int32_t Protocol = 0;  // ServiceProtocol
  std::string Capability;
  std::string Comment;
  // "Accepted Reply": texts separated by "|"; a gateway's 2xx reply whose
  // first line starts with one accepts. Empty: the built-in reply rules.
  std::string AcceptedReply;

  static TDBFieldList FieldList();
  void ToRecord(TDBRecord& r) const;
  void FromRecord(const TDBRecord& r);
};

struct TMessageType {
  static constexpr int kIDSize = 17, kRecipientSize = 30, kReceiptSize = 255,
                       kFolderSize = 255, kLineSize = 255, kMaxLines = 100;
  std::string ID;  // key: yyyymmddhhnnss + 3-digit counter
  std::string Recipient;
  int32_t Type = 0;  // MsgType
  int32_t Sent = 0;  // MsgState
  std::string Receipt;
  std::string Folder;
  int32_t NbrMsgLines = 0;
  std::array<std::string, kMaxLines> Message;
  // The last character of a text line that goes on in the next line with no
  // line end between them. The store keeps it, though it blanks every other
  // control character, so no record written before it can hold one.
  static constexpr char kLineGoesOn = '\x1F';

  // The standard layout (Message[0] only) and the layout of a record of n lines.
  static TDBFieldList FieldList();
  static TDBFieldList FieldList(int lines);
  void ToRecord(TDBRecord& r) const;
  void FromRecord(const TDBRecord& r);
};

struct TSystemConfig {
  // A port is a device path: stable names under /dev/serial/by-id/ run past
  // 60 characters, and a cut path names a device that does not exist.
  static constexpr int kIDSize = 10, kSkinSize = 20, kSenderIDSize = 20, kCentralSize = 30,
                       kPortSize = 4095, kSpeedSize = 6, kDialPrefixSize = 10;
  std::string ID;  // "SYSTEM", key
  int32_t Language = 0;
  std::string Skin;
  int32_t LinkType = 0;  // LinkType
  std::string SenderID;
  std::string SMSCentral;  // "SMS Central"
  std::string CommPort;
  std::string MobilePort;
  std::string MobilePhoneSpeed;
  int32_t CharacterSet = 0;
  std::string DialPrefix;
  int32_t FirstRun = 0;
  int32_t MultipleMsgsDelay = 0;

  static TDBFieldList FieldList();
  void ToRecord(TDBRecord& r) const;
  void FromRecord(const TDBRecord& r);
};
inline const std::string kSystemConfigKey = "SYSTEM";
// The port box's choice of no port, and what a port or speed field left out
// of the record means.
inline const std::string kNoPort = "(None)";
inline const std::string kDefaultPhoneSpeed = "9600";

struct TSkinRecord {
  static constexpr int kNameSize = 30, kFileNameSize = 255, kCutSize = 255, kControlSize = 10,
                       kBrowserOffsetSize = 10, kDigitsSize = 255;
  std::string Name;  // key
  std::string FileName;
  std::string Cut;
  std::string Control;
  std::string BrowserOffset;
  std::string Digits;

  static TDBFieldList FieldList();
  void ToRecord(TDBRecord& r) const;
  void FromRecord(const TDBRecord& r);
};

struct TContactListInit {
  static constexpr int kNameSize = 30, kMemberSize = 30, kMaxMembers = 999;
  std::string ListName;  // key
  int32_t NbrMembers = 0;
  std::array<std::string, kMaxMembers> Member;

  // The standard layout (no members) and the layout of a list of n members.
  static TDBFieldList FieldList();
  static TDBFieldList FieldList(int members);
  void ToRecord(TDBRecord& r) const;
  void FromRecord(const TDBRecord& r);
};

// The configuration in force (the record "SYSTEM" of System.DB).
extern TSystemConfig SystemConfig;
