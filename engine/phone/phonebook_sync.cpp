// The phone-book synchronisation: the address book to and from the phone's
// memory ("ME") or SIM card ("SM") with the phone-book commands of GSM 07.07.
#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/text_helpers.h"
#include "encoding/charset.h"
#include "engine/serial/at_reply.h"
#include "engine/phone/character_set_refusal.h"
#include "engine/phone/phone_sync_run.h"
#include "engine/phone/phonebook_entry.h"
#include "engine/serial/serial_com.h"
#include "engine/phone/sms_receiver.h"
#include "engine/phone/unstorable_letters.h"
#include "platform/ui_services.h"
#include "storage/databases.h"
#include "storage/field_list.h"
#include "storage/records.h"

namespace {

constexpr int kCommandTimeOutMs = 4000;
constexpr int kListTimeOutS = 10;
constexpr int kReadTimeOutS = 300;

const unsigned kErrorBox = platform::kBoxOk | platform::kBoxIconError;
const unsigned kWarningBox = platform::kBoxOk | platform::kBoxIconWarning;
const unsigned kInformationBox = platform::kBoxOk | platform::kBoxIconInformation;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string CodePointText(char32_t letter) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(letter));
  return code;
}

}  // namespace

bool TSMSReceiver::SelectPhoneBookMemory(const std::string& sSyncType) {
  DebugTrace(logChannel_, "bool TSMSReceiver::SelectPhoneBookMemory(String sSyncType) " + sSyncType);
  TSerialCom& link = *serialCom_;
  std::string name = sSyncType;
  if (IsUCS2CharSet(SystemConfig.CharacterSet)) {
    // Under UCS2 a phone may name its phone books in UCS2 hex: take its own names.
    const auto listed = FirstGroupNames(link.GetDataThroughDataLogger("AT+CPBS=?", "+CPBS", "OK", kListTimeOutS), 2);
    const size_t position = sSyncType == "SM" ? 1 : 0;
    name = position < listed.size() ? listed[position] : "";
  }
  return link.ExchangeString("AT+CPBS=" + Quoted(name), "OK", "", "", kCommandTimeOutMs, "ERROR");
}

bool TSMSReceiver::SynchronizeAddressbookWithMobile(const std::string& sDevice, const std::string& sBaud,
                                                    const std::string& sInit, int32_t SyncType,
                                                    void* MessageBoxHandle) {
  DebugTrace(logChannel_,
             "bool TSMSReceiver::SynchronizeAddressbookWithMobile(String sDevice, String sBaud, "
             "String sInit, int SyncType, HWND MessageBoxHandle) " + sDevice);
  PhoneSyncRun run(*serialCom_, statusWindow_, MessageBoxHandle, logChannel_);
  TSerialCom& link = *serialCom_;
  const int characterSet = SystemConfig.CharacterSet;

  // A failure: the port closes and the window goes, the text is logged
  // (unless told not to) and shown.
  auto fail = [&](const std::string& text, bool log) {
    run.Finish();
    if (log || !run.Interactive()) SessionLog(logChannel_, text);
    run.Box(text, "msgError", kErrorBox);
    return false;
  };
  const std::string noPhone = GetMsgText("msgNoCompatibleMobilePhone") + " => " + sDevice;

  if (!run.Confirm() || !run.ClaimLink(sDevice)) return false;
  run.ShowStatus();
  const std::string book = SyncType == 1 || SyncType == 3 ? "ME" : "SM";
  const bool import = SyncType == 1 || SyncType == 2;
  int32_t speed = 0;
  if (!run.ParseSpeed(sBaud, &speed)) return false;
  if (!run.Open(sDevice, speed, sInit))
    return fail(GetMsgText(sDevice == "(None)" ? "msgDeviceDoesNotExist" : "msgCanNotInitialiseCommPort") +
                    " => " + sDevice,
                false);

  run.Mark();
  if (!link.SendATCommand("AT+CPBR=?", 1)) return fail(noPhone, true);
  const std::string setName = CharacterSetPhoneName(characterSet);
  if (setName.empty() ||
      !link.ExchangeString("AT+CSCS=" + Quoted(setName), "OK", "", "", kCommandTimeOutMs, "")) {
    std::string offered;
    AskOfferedCharacterSets(link, &offered);  // a phone that does not say offers nothing
    return fail(CharacterSetRefusal(offered, ""), true);
  }
  run.Mark();
  if (!SelectPhoneBookMemory(book)) return fail(noPhone, true);
  run.Mark();
  const std::string range = link.GetDataThroughDataLogger("AT+CPBR=?", "+CPBR:", "OK", kReadTimeOutS);
  if (range == "ERROR") return fail(noPhone, true);
  const std::string last = PhoneBookRangeEnd(range);

  std::string text;
  bool warn = false;  // some entries were not copied
  if (import) {
    std::string reply;
    if (last != "0") {
      run.Mark();
      reply = link.GetDataThroughDataLogger("AT+CPBR=1," + last, "+CPBR", "OK\r", kReadTimeOutS);
      if (reply == "ERROR") return fail(noPhone, true);
      run.Mark();
    }
    int imported = 0, replaced = 0;
    // Once the address book is full, new names are only counted (and each
    // logged): the book says so once, not once for each refused entry.
    bool bookFull = false;
    int bookFullRefused = 0, noName = 0, badNumber = 0, notStored = 0;
    std::set<char32_t> unstorable;  // the first letter of each name the code page cannot hold
    int unstorableEntries = 0;
    for (const auto& listed : ReadPhoneBookListing(reply)) {
      run.Mark();
      const ImportedPhoneBookEntry entry = ImportPhoneBookEntry(listed, characterSet);
      if (entry.unstorable) {
        // Stored without its letters it would be another name: it stays on
        // the phone until a set that holds them is chosen.
        ++unstorableEntries;
        unstorable.insert(entry.unstorable);
        SessionLog(logChannel_, GetMsgText("msgPhoneBookNameNotInCodePage",
                                           "Phone-book entry not imported: its name holds letters the character set in use cannot store:") +
                                    " " + entry.name + " " + entry.number);
        continue;
      }
      if (entry.name.empty()) {
        ++noName;
        SessionLog(logChannel_, GetMsgText("msgPhoneBookNameEmpty") + " " + entry.number);
        continue;
      }
      if (!entry.numberProblem.empty()) {
        ++badNumber;
        SessionLog(logChannel_, GetMsgText("msgBadRecipientNumber") + ": " + entry.name + " (" +
                                   entry.numberProblem + ")");
        continue;
      }
      const TAddressBook record{entry.name, entry.number};
      DBResult result = DBResult::Error;
      try {
        if (DBKeyExists(fDB->DBAddressBook, entry.name)) {
          result = DBUpdateRecord(fDB->DBAddressBook, entry.name, record);
          if (result == DBResult::Done) ++replaced;
        } else {
          result = bookFull ? DBResult::Full : DBAddRecord(fDB->DBAddressBook, record);
          if (result == DBResult::Done) ++imported;
          if (result == DBResult::Full) {
            bookFull = true;
            ++bookFullRefused;
            SessionLog(logChannel_, GetMsgText("msgAddressBookFullEntriesRefused") + " " + entry.name);
            continue;
          }
        }
      } catch (const std::exception& e) {
        ++notStored;
        SessionLog(logChannel_, std::string("Cannot store ") + entry.name + ": " + e.what());
        continue;
      }
      if (result != DBResult::Done) {
        ++notStored;
        SessionLog(logChannel_, GetMsgText("msgCouldNotAddEntry") + " " + entry.name + " (" +
                                   DBResultText(result) + ")");
      }
    }
    text = std::to_string(imported) + " " + GetMsgText("msgEntriesImported");
    if (replaced != 0) text += "\n" + std::to_string(replaced) + " " + GetMsgText("msgEntriesReplaced");
    const auto refusedLine = [&](int count, const std::string& why) {
      if (count == 0) return;
      text += "\n" + std::to_string(count) + " " + why;
      warn = true;
    };
    refusedLine(bookFullRefused, GetMsgText("msgAddressBookFullEntriesRefused"));
    refusedLine(noName, GetMsgText("msgPhoneBookEntriesNoName", "entries not imported: they have no usable name (see the session log)"));
    refusedLine(badNumber, GetMsgText("msgPhoneBookEntriesBadNumber",
                                      "entries not imported: their numbers cannot be stored (see the session log)"));
    refusedLine(notStored, GetMsgText("msgPhoneBookEntriesNotStored",
                                      "entries not imported: the address book could not store them (see the session log)"));
    refusedLine(unstorableEntries,
                GetMsgText("msgPhoneBookNamesNotInCodePage",
                           "entries not imported: their names hold letters the character set in use cannot store: they stay on the phone.") +
                    CharacterSetAdvice(unstorable));
  } else {
    run.Mark();
    std::vector<std::string> keys;
    try {
      // A copy: every read below is an operation of the same database object.
      keys = fDB->DBAddressBook.GetRecordList();
    } catch (const std::exception& e) {
      return fail(std::string("Cannot read the address book: ") + e.what(), true);
    }
    // Writing and erasing take a command per location: the user may stop
    // between two of them.
    run.OfferCancel();
    bool cancelled = false;
    int location = 0;
    int written = 0;  // what the phone confirmed
    size_t done = 0;  // address-book entries dealt with
    // Names the set cannot carry are not written changed: they take no
    // location, and the box names a set that carries their letters.
    std::set<char32_t> uncarried;
    int uncarriedEntries = 0;
    for (const auto& key : keys) {
      if ((cancelled = run.Cancelled())) break;
      ++done;
      TAddressBook entry;
      if (DBGetRecord(fDB->DBAddressBook, key, entry) != DBResult::Done) {
        ++location;
        SessionLog(logChannel_, GetMsgText("msgCouldNotAddEntry") + " " + key);
        continue;
      }
      char32_t letter = 0;
      const std::string command =
          PhoneBookWriteCommand(location + 1, entry.Name, entry.Number, characterSet, &letter);
      if (letter) {
        ++uncarriedEntries;
        uncarried.insert(letter);
        SessionLog(logChannel_, GetMsgText("msgPhoneBookNameNotInCharacterSet",
                                           "Phone-book entry not written: the character set in use cannot carry the letter") +
                                    " " + CodePointText(letter) + ": " + entry.Name);
        run.Mark();
        continue;
      }
      ++location;
      if (link.ExchangeString(command, "OK", "", "", kCommandTimeOutMs, "ERROR"))
        ++written;
      else
        SessionLog(logChannel_, GetMsgText("msgCouldNotAddEntry") + " " + entry.Name);
      run.Mark();
    }
    // The phone's later entries go, up to its first empty location. No
    // location beyond the address book's 999 records was ever written from
    // here, so a phone that claims a huge range is not walked through.
    const int highest = cancelled ? 0 : std::min(TextToInt(last), kMaxRecords);
    int erased = 0;
    for (int j = location + 1; j <= highest; ++j) {
      if ((cancelled = run.Cancelled())) break;
      if (!link.ExchangeString("AT+CPBR=" + std::to_string(j), "CPBR:", "", "", kCommandTimeOutMs, "ERROR"))
        break;
      if ((cancelled = run.Cancelled())) break;
      if (link.ExchangeString("AT+CPBW=" + std::to_string(j), "OK", "", "", kCommandTimeOutMs, "ERROR"))
        ++erased;
      else
        SessionLog(logChannel_, GetMsgText("msgCouldNotEraseEntry") + " " + std::to_string(j));
      run.Mark();
    }
    text = std::to_string(written) + " " + GetMsgText("msgEntriesAdded");
    // Refused by the phone (or unreadable here); a cancel leaves the rest unsent.
    const int notWritten = location - written;
    if (notWritten != 0) {
      text += "\n" + std::to_string(notWritten) + " " + GetMsgText("msgEntriesNotWritten");
      warn = true;
    }
    if (uncarriedEntries != 0) {
      std::string advice;
      for (char32_t letter : uncarried) {
        const int set = CharacterSetCarrying(letter, characterSet);
        advice += " " + CodePointText(letter) + ": " +
                  (set >= 0 ? GetMsgText("msgChooseCharacterSet", "Choose this character set in the settings:") + " " +
                                  CharacterSetListText(set) + "."
                            : GetMsgText("msgNoCharacterSetHolds", "No character set of the program holds it."));
      }
      text += "\n" + std::to_string(uncarriedEntries) + " " +
              GetMsgText("msgPhoneBookNamesNotInCharacterSet",
                         "entries not written: their names hold letters the character set in use cannot carry:") +
              advice;
      warn = true;
    }
    if (erased != 0) text += "\n" + std::to_string(erased) + " " + GetMsgText("msgPhoneLocationsErased");
    if (cancelled) {
      text += "\n" + GetMsgText("msgPhoneBookExportCancelled") + " " + std::to_string(keys.size() - done);
      warn = true;
    }
  }
  run.Finish();
  run.Box(text, "msgImportExport", warn ? kWarningBox : kInformationBox);
  SessionLog(logChannel_, ReplaceAll(text, "\n", " "));
  return true;
}
