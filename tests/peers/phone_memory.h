#pragma once
// What a simulated GSM phone holds: short messages in storages (as PDUs) and
// phone books, with the AT commands of GSM 07.05 and 07.07 that read and
// change them:
//   AT+CPMS=? / AT+CPMS="X"           storages that can be read / select one
//   AT+CMGL=4                         list every message of the storage
//   AT+CMGD=i                         delete message i of the storage
//   AT+CPBS=? / AT+CPBS="X"           phone books / select one
//   AT+CPBR=? / AT+CPBR=i / =i,j      range / read one location / read a range
//   AT+CPBW=i,"n",t,"name" / =i       write / erase a location
// Each refusal the tests need can be switched on. The memory answers on the
// simulator's thread; the test reads it back after the call under test.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace peers {

// One short message as +CMGL lists it.
struct StoredSms {
  int index = 0;
  int status = 0;   // 0 received unread, 1 received read, 2 stored unsent, 3 stored sent
  std::string pdu;  // hex, service-centre information first
};

struct PhoneBookEntry {
  std::string number;
  int type = 129;    // 145: international, written with "+"
  std::string name;  // UTF-8
};

struct PhoneMemoryScript {
  // The storages that hold messages themselves.
  std::map<std::string, std::vector<StoredSms>> storages = {{"SM", {}}, {"ME", {}}};
  // A combined storage lists the messages of others: "MT" lists those of SM
  // under their own index, then those of ME under index + combinedOffset
  // (0: under their own index numbers as well, as some phones do; deleting
  // an index then deletes the first storage's message of that index).
  std::map<std::string, std::vector<std::string>> combined = {{"MT", {"SM", "ME"}}};
  int combinedOffset = 100;
  // The reply to AT+CPMS=?; "" means silence.
  std::string storageList = "+CPMS: (\"SM\",\"ME\",\"MT\"),(\"SM\",\"ME\",\"MT\"),(\"SM\",\"ME\")";
  std::set<std::string> unselectable;   // AT+CPMS="X" answers +CMS ERROR
  std::set<std::string> listingErrors;  // AT+CMGL=4 answers ERROR there
  std::set<int> undeletable;            // AT+CMGD=i answers +CMS ERROR
  bool blanksInHeaders = false;         // "+CMGL: 1, 1, ,23"

  // Phone books by name, each location (1 ..) to its entry.
  std::map<std::string, std::map<int, PhoneBookEntry>> phoneBooks = {{"ME", {}}, {"SM", {}}};
  std::string phoneBookList = "(\"ME\",\"SM\")";  // the list in the reply to AT+CPBS=?
  // Under UCS2 the phone names its phone books in UCS2 hex (list and selection).
  bool hexBookNamesUnderUcs2 = true;
  int phoneBookSize = 50;  // locations 1 .. size
  // The reply to AT+CPBR=?; "" gives "+CPBR: (1-size),40,18".
  std::string rangeReply;
  bool rangeRefused = false;              // AT+CPBR=? answers ERROR
  std::set<int> unwritableLocations;      // AT+CPBW=i answers +CME ERROR
};

class PhoneMemory {
 public:
  explicit PhoneMemory(PhoneMemoryScript script) : script_(std::move(script)) {}

  // Answers a command line this memory knows (the answer without framing, its
  // lines joined by CR LF, the final result last) and returns true; false for
  // any other command. ucs2 tells whether the phone's character set is UCS2.
  bool Answer(const std::string& line, bool ucs2, std::string* answer);

  // The character set AT+CSCS selected: under "GSM" phone-book names and
  // numbers travel as GSM 03.38 default-alphabet codes, one an octet (GSM
  // 07.07), under "8859-1" as Latin-1; under any other set as UTF-8.
  void SelectCharacterSet(const std::string& name);

  // What the phone holds now.
  std::vector<StoredSms> Messages(const std::string& storage) const;
  std::map<int, PhoneBookEntry> PhoneBook(const std::string& name) const;

 private:
  std::string SelectStorage(const std::string& name);
  std::string List() const;
  std::string Delete(int index);
  std::string SelectPhoneBook(const std::string& name, bool ucs2);
  std::string ReadRange(int first, int last, bool ucs2, bool single) const;
  std::string Write(const std::string& arguments, bool ucs2);
  // The storage and index a listed index of the selected storage stands for.
  bool Locate(int index, std::string* storage, size_t* position) const;

  mutable std::mutex mutex_;
  PhoneMemoryScript script_;
  std::string storage_ = "SM";
  std::string phoneBook_ = "SM";
  std::string characterSet_ = "GSM";
};

// A phone-book text (UTF-8) in the default alphabet, one code an octet (a
// character of the extension table as 1B and its code; one that neither
// table has as "?"), and back (a code outside both tables as "?").
std::string Utf8ToGsmCodes(const std::string& utf8);
std::string GsmCodesToUtf8(const std::string& codes);

// UCS2 hex (four digits a character) of UTF-8 text, and back.
std::string Utf8ToUcs2Hex(const std::string& utf8);
std::string Ucs2HexToUtf8(const std::string& hex);

}  // namespace peers
