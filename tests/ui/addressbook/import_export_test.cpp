// Import and export of the address book: the text file is read and checked
// whole before anything changes, replaces the book in one write, and the
// box reports what was stored; the phone choices reach the receiver.
#include <QRadioButton>
#include <QPushButton>
#include <filesystem>

#include "engine/phone/sms_receiver.h"
#include "engine/serial/serial_com.h"
#include "common/text_helpers.h"
#include "tests/peers/gsm_phone.h"
#include "tests/ui/addressbook/address_book_fixture.h"
#include "ui/addressbook/address_book_logic.h"

namespace {

using namespace addressbook;

// A status window that only counts calls. The tests can then check that a long operation showed
// it, marked progress and closed it.
class StatusCount : public StatusWindow {
 public:
  // The comma operator: each Show counts once and marks the window visible.
  void Show() override { ++shown, visible = true; }
  void Close() override { visible = false; }
  void Mark() override { ++marks; }
  // shown counts Show calls and marks counts Mark calls; visible is true between Show and Close.
  int shown = 0, marks = 0;
  bool visible = false;
};

// Drives the import and export through RunImportExport with scripted answers. The recording UI
// answers boxes and file dialogs in the queued order.
class ImportExportTest : public AddressBookFixture {
 protected:
  // The status window is installed on the family before any test runs an import, so progress goes
  // to status_.
  void SetUp() override {
    AddressBookFixture::SetUp();
    Family().SetStatusWindow(&status_);
  }
  // The import of the file at path, OK to the question, the path chosen.
  void ImportPath(const std::string& path) {
    // The calls are cleared, so BoxTexts and the calls after this reflect only this import.
    ui_.calls.clear();
    ui_.boxAnswers = {platform::kIdOk};
    ui_.fileAnswers = {path};
    Tab().RunImportExport(kImportFile);
  }
  // Writes the bytes to import.csv, then imports that file.
  void ImportBytes(const std::string& bytes) {
    dir_->Write("import.csv", bytes);
    ImportPath(dir_->File("import.csv"));
  }
  // The only answer given is the save path; no question box comes before an export. Returns the
  // written file as bytes.
  std::string Export() {
    ui_.calls.clear();
    ui_.fileAnswers = {dir_->File("export.csv")};
    Tab().RunImportExport(kExportFile);
    return dir_->Read("export.csv");
  }
  StatusCount status_;
};

// n distinct lines, "n0;0", "n1;1" and so on. 999 is accepted and 1000 refused, which shows where
// the limit lies.
std::string Lines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "n" + std::to_string(i) + ";" + std::to_string(i) + "\r\n";
  return text;
}

// Every case starts from the two-entry book Old/Older. A case either stores its book or refuses
// with its reasons, leaving the file as it was. Where book is empty but there are no reasons, as
// for 999 entries, the import is accepted and only the count is checked.
TEST_F(ImportExportTest, ImportTable) {
  const std::string oldBook = "Old=1 Older=2 ";
  // The 35-character name is cut to 30. A 20-character number is kept, but 25 characters is
  // refused.
  const std::string longName(35, 'n'), longNumber(25, '9');
  struct Case {
    const char* what;
    std::string bytes;
    std::string book;              // empty: refused, the old book stays
    std::vector<std::string> why;  // refused: lines of the box after its heading
  } cases[] = {
      {"good file", "Ann;+44 1\r\nBob;002\r\n", "Ann=+44 1 Bob=002 ", {}},
      {"no ; gives both", "12345\r\n", "12345=12345 ", {}},
      {"the name cut to 30", longName + ";" + longNumber.substr(0, 20) + "\r\n",
       longName.substr(0, 30) + "=" + longNumber.substr(0, 20) + " ", {}},
      // The numbers every path refuses are named, never cut.
      {"numbers no send would take", "a;b;1\r\nok;1\r\nlong;" + longNumber + "\r\n", "",
       {"Line 1: this number", "Line 3: this number"}},
      {"CR only", "Ann;1\rBob;2\r", "Ann=1 Bob=2 ", {}},
      {"CR LF, the last line without", "Ann;1\r\nBob;2", "Ann=1 Bob=2 ", {}},
      {"LF only", "Ann;1\nBob;2\n", "Ann=1 Bob=2 ", {}},
      {"control characters leave the number", "Ann;+44\t1\x01 2\x7f\r\n", "Ann=+441 2 ", {}},
      {"blank lines", "\r\n\r\nAnn;1\r\n \r\n\r\nBob;2\r\n\r\n", "Ann=1 Bob=2 ", {}},
      {"999 entries", Lines(999), "", {}},
      {"duplicate in another case", "Ann;1\r\nBob;2\r\nANN;3\r\n", "",
       {"Line 3: this name is already used by an earlier line."}},
      {"names the store cannot take", "[x];1\r\nok;2\r\n;3\r\nIndex;4\r\n", "",
       {"Line 1: this name", "Line 3: this name", "Line 4: this name"}},
      {"1000 lines", Lines(1000), "", {GetMsgText("msgImportTooMany")}},
      {"a name without a number", "Ann;\r\nBob;2\r\nCid; \r\n", "",
       {"Line 1: this entry has no number.", "Line 3: this entry has no number."}},
      {"an empty file", "", "", {GetMsgText("msgImportEmpty")}},
      {"blank lines only", "\r\n \r\n\t\r\n", "", {GetMsgText("msgImportEmpty")}},
      {"a byte-order mark", "\xEF\xBB\xBF" "Ann;1\r\n", "Ann=1 ", {}},
      {"UTF-8 after a byte-order mark", "\xEF\xBB\xBFJ\xC3\xBCrgen;1\r\n", "J\xFCrgen=1 ", {}},
      {"UTF-8 the code page cannot hold", "\xEF\xBB\xBFOk;1\r\n\xD0\x96;2\r\n", "",
       {"Line 2: this line holds characters"}},
      // As most Linux tools save: no mark, but valid UTF-8 beyond ASCII.
      {"UTF-8 without a mark", "J\xC3\xB6rg;1\n\xC5\xBDofie;2\n", "J\xF6rg=1 \x8Eofie=2 ", {}},
      {"UTF-8 without a mark the code page cannot hold", "Ok;1\n\xD0\x96;2\n", "",
       {"Line 2: this line holds characters"}},
      // Code-page letters are no valid UTF-8: read as they stand.
      {"code-page text", "J\xF6rg;1\r\nZo\xEB;2\r\n", "J\xF6rg=1 Zo\xEB=2 ", {}},
      {"an overlong form is no UTF-8", "\xC0\xAFx;1\r\n", "\xC0\xAFx=1 ", {}},
      {"a quoted name with semicolons", "\"Semi;colon\";+123\r\n\"a\"\"b\";2\r\n", "Semi;colon=+123 a\"b=2 ", {}},
      // Read unquoted, the rest after the first ";" is no number.
      {"a quote not closed before the number", "\"Semi;colon;+123\r\n", "", {"Line 1: this number"}},
  };
  // Each pass resets the book, the listing and the status counts, so the cases do not depend on
  // each other.
  for (const Case& c : cases) {
    ASSERT_EQ(ReplaceAddressBook({TAddressBook{"Old", "1"}, TAddressBook{"Older", "2"}}), DBResult::Done);
    Tab().ListAddressBook();
    const std::string before = BookFile();
    // A fresh StatusCount, so shown is counted from zero for this case.
    status_ = StatusCount();
    ImportBytes(c.bytes);
    const std::vector<std::string> boxes = BoxTexts();
    // There are always two boxes: the question, then the outcome, whether the import was accepted
    // or refused.
    ASSERT_EQ(boxes.size(), 2u) << c.what;  // the question, then the outcome
    EXPECT_EQ(boxes[0], GetMsgText("m071")) << c.what;
    // A case with no reasons is an accepted import.
    const bool accepted = c.why.empty();
    if (accepted) {
      const size_t stored = ReadAddressBook().size();
      // The outcome text is built from the number of records actually stored, so it cannot claim
      // more than was written.
      EXPECT_EQ(boxes[1], ImportedText(stored)) << c.what;
      // An empty expected book skips the content check; the count checks below still apply.
      if (!c.book.empty()) {
        EXPECT_EQ(Book(), c.book) << c.what;
      }
      EXPECT_EQ(Tab().lvAddressBook->topLevelItemCount(), static_cast<int>(stored)) << c.what;
      EXPECT_EQ(CountShown(), CountText(static_cast<int>(stored))) << c.what;
    } else {
      // A refusal leaves the file byte for byte as it was.
      EXPECT_EQ(BookFile(), before) << c.what;
      EXPECT_EQ(Book(), oldBook) << c.what;
      EXPECT_EQ(boxes[1].rfind(GetMsgText("msgImportRefused"), 0), 0u) << c.what;
      // Each reason is matched after a newline, so it must begin its own line in the box.
      for (const std::string& line : c.why) EXPECT_NE(boxes[1].find("\n" + line), std::string::npos) << c.what;
      EXPECT_EQ(BoxFlags()[1], platform::kBoxOk | platform::kBoxIconWarning) << c.what;
      EXPECT_EQ(Rows(), "Old=1 Older=2 ") << c.what;
    }
    EXPECT_EQ(ui_.calls.back().caption, GetMsgText("msgImportExport")) << c.what;
    // The status window is shown once, closed, and marked at least once, for refusals as well as
    // for accepted imports.
    EXPECT_EQ(status_.shown, 1) << c.what;
    EXPECT_FALSE(status_.visible) << c.what;
    EXPECT_GT(status_.marks, 0) << c.what;
  }
}

// A missing path, a folder and a file one byte over kMostImportBytes. Each must fail with an error
// box before any change.
TEST_F(ImportExportTest, AFileThatCannotBeReadLeavesTheBookAsItWas) {
  Add("Old", "1");
  const std::string before = BookFile();
  // A directory with a .csv name, so the path exists but cannot be read as a file.
  std::filesystem::create_directory(dir_->File("folder.csv"));
  // One byte over the limit is enough to be refused as too large.
  dir_->Write("huge.csv", std::string(kMostImportBytes + 1, 'x'));
  struct Case {
    std::string path;
    std::string key;
  } cases[] = {{dir_->File("missing.csv"), "msgImportNotRead"},
               {dir_->File("folder.csv"), "msgImportNotRead"},
               {dir_->File("huge.csv"), "msgImportTooLarge"}};
  for (const Case& c : cases) {
    ImportPath(c.path);
    ASSERT_EQ(BoxTexts().size(), 2u) << c.path;
    EXPECT_EQ(BoxTexts()[1].rfind(GetMsgText(c.key), 0), 0u) << BoxTexts()[1];
    EXPECT_EQ(BoxFlags()[1], platform::kBoxOk | platform::kBoxIconError);
    EXPECT_EQ(BookFile(), before) << c.path;
    // Even on these failures the status window does not stay open.
    EXPECT_FALSE(status_.visible);
  }
}

// Cancel at the question comes before any file dialog. A file dialog that returns no path also
// changes nothing.
TEST_F(ImportExportTest, CancelOrNoFileChangesNothing) {
  Add("Old", "1");
  const std::string before = BookFile();
  dir_->Write("import.csv", "Ann;1\r\n");
  // Cancel to the import question.
  ui_.boxAnswers = {platform::kIdCancel};
  ui_.fileAnswers = {dir_->File("import.csv")};
  Tab().RunImportExport(kImportFile);
  EXPECT_EQ(ui_.calls.size(), 1u);  // the question only: no file dialog
  ui_.calls.clear();
  // With no queued file answer, the open dialog returns no path, as if cancelled.
  ui_.fileAnswers.clear();
  ui_.boxAnswers = {platform::kIdOk};
  Tab().RunImportExport(kImportFile);  // the open dialog cancelled
  // Two calls: the question, then the open dialog.
  ASSERT_EQ(ui_.calls.size(), 2u);
  EXPECT_EQ(ui_.calls[1].kind, "open");
  // The recorded open call carries the address-file filter.
  EXPECT_EQ(ui_.calls[1].caption, kAddressFileFilter);
  EXPECT_EQ(BookFile(), before);
  // The status window is only shown once a file is actually being imported.
  EXPECT_EQ(status_.shown, 0);
}

// The export keeps record order (Zed, Ann, Mia as added), not the sorted order of the tab, and
// ends each line with CR LF. Importing the export back rebuilds the same book.
TEST_F(ImportExportTest, ExportWritesCrLfLinesInRecordOrderAndImportsBackTheSame) {
  Add("Zed", "+49 1");
  Add("Ann", "0044 2");
  Add("Mia", "3");
  const std::string text = Export();
  EXPECT_EQ(text, "Zed;+49 1\r\nAnn;0044 2\r\nMia;3\r\n");
  // The export raises a single outcome box and asks no question first.
  ASSERT_EQ(BoxTexts(), std::vector<std::string>{ExportedText(3)});
  EXPECT_EQ(ui_.calls[0].kind, "save");
  // The save call's text is the filter followed by "||csv".
  EXPECT_EQ(ui_.calls[0].text, kAddressFileFilter + "||csv");
  // calls[0] is the save dialog and calls[1] the outcome box, with an information icon.
  EXPECT_EQ(ui_.calls[1].flags, platform::kBoxOk | platform::kBoxIconInformation);
  // An existing file is replaced.
  ASSERT_EQ(ReplaceAddressBook({TAddressBook{"Other", "9"}}), DBResult::Done);
  ImportPath(dir_->File("export.csv"));
  EXPECT_EQ(Book(), "Zed=+49 1 Ann=0044 2 Mia=3 ");
  // Exporting the re-imported book gives the same bytes as the first export.
  EXPECT_EQ(Export(), text);
}

// Entries with no number or with letters as a number are left out. The box names them in record
// order, and what was written must import without refusal.
TEST_F(ImportExportTest, AnExportLeavesOutWhatTheImportRefusesAndNamesIt) {
  Add("Ann", "1");
  Add("Nobody", "");  // an entry stored without a number
  Add("Letters", "abc");
  Add("Zed", "+2");
  const std::string text = Export();
  EXPECT_EQ(text, "Ann;1\r\nZed;+2\r\n");
  // The exported count comes first, then on its own line the left-out names, in record order.
  ASSERT_EQ(BoxTexts(), std::vector<std::string>{ExportedText(2) + "\n" + ExportLeftOutText({"Nobody", "Letters"})});
  // Leaving entries out turns the outcome into a warning.
  EXPECT_EQ(ui_.calls.back().flags, platform::kBoxOk | platform::kBoxIconWarning);
  // What was written imports whole.
  ImportPath(dir_->File("export.csv"));
  // The re-import raises no refusal and stores exactly the two exported entries.
  EXPECT_EQ(BoxTexts().back(), ImportedText(2));
  EXPECT_EQ(Book(), "Ann=1 Zed=+2 ");
}

// A name holding a semicolon, or starting with a quote, is written quoted, with inner quotes
// doubled. "Plain \"inner\"" has neither and is written as it stands. All three come back whole.
TEST_F(ImportExportTest, NamesHoldingSemicolonsOrQuotesComeBackWhole) {
  Add("Semi;colon", "+123");
  Add("\"Quoted\" name", "2");
  Add("Plain \"inner\"", "3");
  const std::string text = Export();
  // The second name becomes three quotes at the start, because its leading quote is doubled inside
  // the quoting.
  EXPECT_EQ(text, "\"Semi;colon\";+123\r\n\"\"\"Quoted\"\" name\";2\r\nPlain \"inner\";3\r\n");
  ASSERT_EQ(ReplaceAddressBook({TAddressBook{"Other", "9"}}), DBResult::Done);
  ImportPath(dir_->File("export.csv"));
  EXPECT_EQ(Book(), "Semi;colon=+123 \"Quoted\" name=2 Plain \"inner\"=3 ");
  EXPECT_EQ(Export(), text);
}

// The fixture is imported and exported unchanged. Names are stored in the code page, and the tab
// converts them only for display.
TEST_F(ImportExportTest, TextsTravelByteForByteInTheCodePage) {
  std::string fixture;
  ASSERT_TRUE(platform::ReadWholeFile(Fixture("umlauts.csv"), fixture));
  ImportPath(Fixture("umlauts.csv"));
  EXPECT_EQ(Book(), "J\xfcrgen M\xfcller=+49 170 1234567 Ann=+44 7700 900123 Zo\xeb=0033 6 12 ");
  // The tab sorts by name, while Book keeps the fixture's record order.
  EXPECT_EQ(Rows(), "Ann=+44 7700 900123 J\xfcrgen M\xfcller=+49 170 1234567 Zo\xeb=0033 6 12 ");
  // Row 1 is the second row in sorted order, and shows the code-page name decoded for display.
  EXPECT_EQ(Tab().lvAddressBook->topLevelItem(1)->text(0), QString::fromUtf8("Jürgen Müller"));
  // Export writes back exactly the bytes of the fixture.
  EXPECT_EQ(Export(), fixture);
}

// Every faulty line of the fixture is named in one refusal box, and the old book is kept.
TEST_F(ImportExportTest, AFaultyFixtureNamesEveryFaultyLine) {
  Add("Old", "1");
  ImportPath(Fixture("faulty.csv"));
  ASSERT_EQ(BoxTexts().size(), 2u);
  EXPECT_EQ(BoxTexts()[1], GetMsgText("msgImportRefused") + "\nLine 5: this name is already used by an earlier line." +
                               "\n" + ReplaceAll(GetMsgText("msgImportBadName"), "%d", "6"));
  EXPECT_EQ(Book(), "Old=1 ");
  // The log keeps the refusal on one line.
  EXPECT_NE(dir_->Read("SESSION.LOG").find(GetMsgText("msgImportRefused") + " Line 5: "), std::string::npos);
  // Only so many lines, then how many more.
  std::vector<AddressFileProblem> many(15, AddressFileProblem{7, "msgImportNameRepeated"});
  // 15 problems with a limit of 12: twelve are listed, then "... and 3 more" for the remaining 15
  // - 12.
  const std::string text = ImportProblemsText(many, 12);
  EXPECT_NE(text.find("... and 3 more"), std::string::npos) << text;
}

// The save path lies in a folder that does not exist, so the write fails.
TEST_F(ImportExportTest, ExportToAPlaceThatCannotBeWrittenSaysSo) {
  Add("Ann", "1");
  ui_.fileAnswers = {dir_->File("no such folder/out.csv")};
  Tab().RunImportExport(kExportFile);
  // Only the failure box is raised.
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].rfind(GetMsgText("msgExportNotWritten"), 0), 0u);
}

// The phone choices are enabled only while a mobile port is set, and the last checked choice stays
// for the next use. Running a phone import lists the book again; running a phone export asks m061
// first and does not relist.
TEST_F(ImportExportTest, PhoneChoicesFollowThePortAndReachThePhoneBookCopy) {
  // The same choice form is reused across several Execute calls below.
  TImportForm& choice = Choice();
  // With no port, every phone choice is disabled and only the file choices remain.
  SystemConfig.MobilePort = "(None)";
  WhileModal({[&] {
    EXPECT_FALSE(choice.rbImportME->isEnabled());
    EXPECT_FALSE(choice.rbExportSM->isEnabled());
    EXPECT_TRUE(choice.rbImportCSV->isEnabled());
    EXPECT_TRUE(choice.rbExportCSV->isChecked());  // the first choice
    EXPECT_EQ(HelpTopic, "idh_velmira");
    choice.bCancel->click();
  }});
  EXPECT_FALSE(choice.Execute());
  // A disabled button checked from code still gives kNoChoice.
  choice.rbImportSM->setChecked(true);
  EXPECT_EQ(choice.ImportExportChoice(), kNoChoice);  // disabled
  // Any set port enables the phone choices for the next Execute.
  SystemConfig.MobilePort = "/dev/ttyUSB0";
  WhileModal({[&] {
    EXPECT_TRUE(choice.rbImportSM->isEnabled());
    choice.rbExportME->setChecked(true);
    choice.bOK->click();
  }});
  EXPECT_TRUE(choice.Execute());
  EXPECT_EQ(choice.ImportExportChoice(), kExportPhoneMemory);
  WhileModal({[&] {
    // The choice made in the previous run is still checked when the form reopens.
    EXPECT_TRUE(choice.rbExportME->isChecked());  // kept for the next use
    choice.bCancel->click();
  }});
  EXPECT_FALSE(choice.Execute());

  std::vector<int> synced;
  // Stands in for the phone sync: it records the type, checks that the owner is the tab's window,
  // and adds a record. A relist then shows one more row.
  Tab().phoneSync = [&](int type, void* owner) {
    EXPECT_EQ(owner, static_cast<void*>(Tab().window()));
    synced.push_back(type);
    Add("From phone " + std::to_string(type), "1");
    return true;
  };
  Tab().ListAddressBook();
  // Imports sync without asking and then relist. Exports ask m061 and sync only on OK, without
  // relisting.
  struct Case {
    int choice;
    int answer;  // to "m061" when asked
    bool asked, synced, listed;
  } cases[] = {{kImportPhoneMemory, 0, false, true, true},   {kImportSimCard, 0, false, true, true},
               {kExportPhoneMemory, platform::kIdOk, true, true, false},
               {kExportSimCard, platform::kIdOk, true, true, false},
               {kExportSimCard, platform::kIdCancel, true, false, false}};
  for (const Case& c : cases) {
    ui_.calls.clear();
    synced.clear();
    // A single answer, used only by the cases that ask.
    ui_.boxAnswers = {c.answer};
    const int rowsBefore = Tab().lvAddressBook->topLevelItemCount();
    Tab().RunImportExport(c.choice);
    EXPECT_EQ(BoxTexts(), c.asked ? std::vector<std::string>{GetMsgText("m061")} : std::vector<std::string>{})
        << c.choice;
    EXPECT_EQ(synced, c.synced ? std::vector<int>{c.choice} : std::vector<int>{}) << c.choice;
    // A relist shows the record the stub added; without one the row count stays the same.
    EXPECT_EQ(Tab().lvAddressBook->topLevelItemCount(), rowsBefore + (c.listed ? 1 : 0)) << c.choice;
  }
}

// A simulated GSM phone behind a pty serves two SM phone-book entries. A SIM import through the
// real receiver replaces the book with them.
TEST_F(ImportExportTest, ImportFromTheSimulatedPhoneFillsTheList) {
  peers::PhoneScript script;
  script.memory.phoneBooks["SM"] = {{1, {"+4917011111", 145, "Anna"}}, {2, {"0301234", 129, "Bob"}}};
  auto phone = std::make_shared<peers::GsmPhone>(script);
  peers::PtySimulator device(phone);
  TSerialCom link(0);
  TSMSReceiver receiver(&link, 0);
  receiver.SetStatusWindow(&status_);
  SMSReceiver = &receiver;
  SystemConfig.MobilePort = device.DevicePath();
  SystemConfig.MobilePhoneSpeed = "9600";
  // Bob's old number must give way to the one on the SIM.
  Add("Bob", "000");
  Tab().ListAddressBook();
  // The first OK says the phone is ready; the second closes the outcome box.
  ui_.boxAnswers = {platform::kIdOk, platform::kIdOk};  // the phone is ready; the outcome
  Tab().RunImportExport(kImportSimCard);
  SMSReceiver = nullptr;
  EXPECT_EQ(Rows(), "Anna=+4917011111 Bob=0301234 ");
  EXPECT_EQ(CountShown(), CountText(2));
  EXPECT_GT(status_.marks, 0);
  // The import closes the serial link when it ends.
  EXPECT_FALSE(link.IsOpen());
}

}  // namespace
