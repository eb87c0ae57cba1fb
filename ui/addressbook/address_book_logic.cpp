/*
 * Builds, without any widget, the texts and verdicts the address book tab needs: list captions and
 * row cells, status-bar and question texts, import and export reports, and the checks and clean-up
 * an entry passes before it is stored. CheckAddressForm runs before AddressRecord, and
 * AddressRecord relies on it having accepted the number. Every user-facing word comes from a
 * GetMsgText key, and some calls also pass an English text with the key.
 */
#include "ui/addressbook/address_book_logic.h"

#include <algorithm>

#include "common/language.h"
#include "common/text_helpers.h"
#include "storage/recipient_number.h"

namespace addressbook {

namespace {

// Puts ", " only between names, so an empty vector gives an empty text and {"Ann", "Bo"} gives
// "Ann, Bo".
std::string JoinedNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

// The third caption is empty to match the empty third cell of AddressRowTexts, so captions and
// rows have the same column count.
std::vector<std::string> AddressListCaptions() {
  return {PadTextRight(GetMsgText("m136"), ' ', TAddressBook::kNameSize),
          PadTextRight(GetMsgText("m137"), ' ', TAddressBook::kNumberSize), ""};
}

std::vector<std::string> AddressRowTexts(const TAddressBook& entry) { return {entry.Name, entry.Number, ""}; }

// With 3 rows and nothing unlisted the result is "3 <m026>"; with {"A", "B"} unlisted it goes on
// with "; ", the not-listed text, " A, B".
std::string CountText(int rows, const std::vector<std::string>& notListed) {
  std::string text = std::to_string(rows) + " " + GetMsgText("m026");
  if (!notListed.empty())
    text += "; " + GetMsgText("msgEntriesNotListed", "not listed, as their names are longer than 30 characters:") +
            " " + JoinedNames(notListed);
  return text;
}

std::string ImportQuestion(const std::vector<std::string>& notListed) {
  std::string text = GetMsgText("m071");
  if (!notListed.empty())
    text += "\n\n" +
            GetMsgText("msgImportDeletesNotListed",
                       "It also deletes these entries, which the list does not show as their names are longer "
                       "than 30 characters:") +
            " " + JoinedNames(notListed);
  return text;
}

std::string CheckAddressForm(const AddressForm& form, bool doubleZeroAccepted,
                             const std::function<bool(const std::string&)>& keyExists) {
  // The checks run in a fixed order and the first failure wins, so an empty name is reported even
  // when the number is empty too.
  if (form.name.empty()) return "m005";
  // The name becomes the record's key: refused here, it never reaches the store.
  if (!DBKeyAcceptable(LeftText(form.name, TAddressBook::kNameSize))) return "msgBadEntryName";
  if (form.number.empty()) return "m006";
  // The number is judged in its stored form, with control characters already removed; the
  // converted number and the reason are dropped, since only acceptance matters here.
  if (std::string stored, reason; !AddressBookNumber(StoredNumber(form.number), stored, reason))
    return "msgBadRecipientNumber";
  // compare with a count past the end compares only what exists, so a one-character "0" does not
  // match "00".
  if (!doubleZeroAccepted && form.number.compare(0, 2, "00") == 0) return "m066";
  // keyExists is consulted only once every other check has passed; a new entry is refused if any
  // entry has that name.
  if (form.isNew) return keyExists(form.name) ? "m012" : "";
  // Letter case counts: a name that differs only in case finds the entry
  // itself, and is refused as taken.
  if (form.name != form.oldName && keyExists(form.name)) return "m012";
  return "";
}

// Cuts the name exactly as CheckAddressForm did before its key check, so the stored key is the one
// that was checked.
TAddressBook AddressRecord(const AddressForm& form) {
  TAddressBook entry;
  entry.Name = LeftText(form.name, TAddressBook::kNameSize);
  // Checked by CheckAddressForm: a number is never cut to fit.
  std::string reason;
  // If AddressBookNumber refuses, the record still gets the number with its control characters
  // removed instead of an empty one.
  if (!AddressBookNumber(StoredNumber(form.number), entry.Number, reason)) entry.Number = StoredNumber(form.number);
  return entry;
}

// The cast makes bytes 128 to 255 compare as large, so code-page letters are kept; "12\t34"
// becomes "1234".
std::string StoredNumber(const std::string& number) {
  std::string kept;
  for (char c : number)
    if (static_cast<unsigned char>(c) >= 32 && c != 127) kept += c;
  return kept;
}

std::vector<TAddressBook> StoredEntries(std::vector<TAddressBook> entries) {
  for (TAddressBook& e : entries) e.Number = StoredNumber(e.Number);
  return entries;
}

// Depends on the enum order: codes 1 to 4 are the phone choices, 5 and 6 the file ones.
bool IsPhoneChoice(int choice) { return choice >= kImportPhoneMemory && choice <= kExportSimCard; }

// Exports and kNoChoice leave the book as it was.
bool ChangesAddressBook(int choice) {
  return choice == kImportPhoneMemory || choice == kImportSimCard || choice == kImportFile;
}

// With 15 problems and mostLines 12, twelve lines are shown and the last line says 3 more.
std::string ImportProblemsText(const std::vector<AddressFileProblem>& problems, size_t mostLines) {
  std::string text = GetMsgText("msgImportRefused");
  const size_t shown = std::min(problems.size(), mostLines);
  for (size_t i = 0; i < shown; ++i)
    text += "\n" + ReplaceAll(GetMsgText(problems[i].key), "%d", std::to_string(problems[i].line));
  if (problems.size() > shown)
    text += "\n" + ReplaceAll(GetMsgText("msgImportMoreProblems"), "%d", std::to_string(problems.size() - shown));
  return text;
}

std::string ImportedText(size_t count) { return std::to_string(count) + " " + GetMsgText("msgEntriesImported"); }

std::string ExportedText(size_t count) { return std::to_string(count) + " " + GetMsgText("m072"); }

std::string ExportLeftOutText(const std::vector<std::string>& names) {
  std::string text = GetMsgText("msgExportLeftOut");
  // The first name follows a space and each later one ", "; with no names only the heading
  // remains.
  for (size_t i = 0; i < names.size(); ++i) text += (i == 0 ? " " : ", ") + names[i];
  return text;
}

std::string ListNames(std::vector<std::string> lists) {
  // Sorting by the upper-case form puts names that differ only in case next to each other, which
  // std::unique needs, since it drops only adjacent duplicates. Which spelling of such a pair
  // survives depends on an order std::sort leaves unspecified.
  std::sort(lists.begin(), lists.end(),
            [](const std::string& a, const std::string& b) { return UpperText(a) < UpperText(b); });
  lists.erase(std::unique(lists.begin(), lists.end(),
                          [](const std::string& a, const std::string& b) { return SameText(a, b); }),
              lists.end());
  std::string text;
  for (const std::string& list : lists) text += (text.empty() ? "" : ", ") + list;
  return text;
}

std::string DeleteQuestion(const std::vector<std::string>& names, const std::vector<std::string>& lists) {
  // Exactly one name gets "m001", the name and a closing "]"; zero or several names get "m188".
  std::string text = names.size() == 1 ? GetMsgText("m001") + names.front() + "]" : GetMsgText("m188");
  if (!lists.empty()) text += "\n\n" + GetMsgText("msgDeleteListMember") + " " + ListNames(lists);
  return text;
}

std::string RenameQuestion(const std::vector<std::string>& lists) {
  return GetMsgText("msgRenameListMember") + " " + ListNames(lists);
}

}  // namespace addressbook
