// The database object and its file layout: the bytes a sequence of record
// operations leaves, reading back, layouts, errors and key checks.
#include <gtest/gtest.h>

#include "storage/ini_dbase.h"
#include "storage/records.h"
#include "storage_fixture.h"

namespace {

// Fixture with a three-field layout. Name comes first with 30 characters and is the key, Number
// holds 20 characters, and Age has no size. Sections store only the fields other than the key.
class IniDBaseTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    db_.SetFieldList({TDBFieldInfo("Name", 30), TDBFieldInfo("Number", 20), TDBFieldInfo("Age")});
    db_.SetFileName(Path("People.DB"));
  }
  static TDBRecord Person(const std::string& name, const std::string& number, int age) {
    TDBRecord r;
    r.SetString("Name", name);
    r.SetString("Number", number);
    r.SetInt("Age", age);
    return r;
  }
  TApdIniDBase db_;
};

// The steps run in order on one database. Each checks the whole file after it, so a step's
// expected bytes depend on every step before.
TEST_F(IniDBaseTest, RecordOperationsLeaveTheStoredLayout) {
  struct Step {
    const char* what;
    std::function<void(TApdIniDBase&)> run;
    std::string file;
  };
  const std::string head = "[Index]\r\n";
  const std::vector<Step> steps = {
      {"first access creates the file", [](TApdIniDBase& db) { db.SetOpen(true); },
       "[Index]\r\n[Defaults]\r\n_Entries=0\r\n"},
      {"add", [](TApdIniDBase& db) { db.AddRecord(Person("Bob", "123", 40)); },
       "[Index]\r\nBob=#\r\n[Defaults]\r\n_Entries=1\r\n[Bob]\r\nNumber=123\r\nAge=40\r\n"},
      {"add with an empty string", [](TApdIniDBase& db) { db.AddRecord(Person("Ann", "", 7)); },
       "[Index]\r\nBob=#\r\nAnn=#\r\n[Defaults]\r\n_Entries=2\r\n[Bob]\r\nNumber=123\r\nAge=40\r\n"
       "[Ann]\r\nAge=7\r\n"},
      {"update under the same key in other case rewrites in place",
       [](TApdIniDBase& db) { db.UpdRecord("bob", Person("BOB", "456", 41)); },
       "[Index]\r\nBob=#\r\nAnn=#\r\n[Defaults]\r\n_Entries=2\r\n[Bob]\r\nNumber=456\r\nAge=41\r\n"
       "[Ann]\r\nAge=7\r\n"},
      {"update to a new key moves the record to the end",
       [](TApdIniDBase& db) { db.UpdRecord("Bob", Person("Carl", "789", 42)); },
       "[Index]\r\nAnn=#\r\nCarl=#\r\n[Defaults]\r\n_Entries=2\r\n[Ann]\r\nAge=7\r\n"
       "[Carl]\r\nNumber=789\r\nAge=42\r\n"},
      {"an empty value removes its entry", [](TApdIniDBase& db) { db.UpdRecord("Carl", Person("Carl", "", 42)); },
       "[Index]\r\nAnn=#\r\nCarl=#\r\n[Defaults]\r\n_Entries=2\r\n[Ann]\r\nAge=7\r\n"
       "[Carl]\r\nAge=42\r\n"},
      {"delete removes index entry and section", [](TApdIniDBase& db) { db.DelRecord("ANN"); },
       "[Index]\r\nCarl=#\r\n[Defaults]\r\n_Entries=1\r\n[Carl]\r\nAge=42\r\n"},
  };
  // Each step's expected bytes are compared with the full file, so any stray line breaks the step.
  for (const Step& s : steps) {
    s.run(db_);
    EXPECT_EQ(Bytes("People.DB"), s.file) << s.what;
  }
  // After the final delete one record, Carl, remains.
  EXPECT_EQ(db_.GetNumRecs(), 1);
  EXPECT_EQ(db_.GetRecordList(), std::vector<std::string>{"Carl"});
}

// Shows how stored text becomes fields. The key the caller gave fills Name. Quotes and surrounding
// spaces are stripped. A non-number gives 0 rather than the default. "#" reads as empty. Only a
// missing entry takes the value from "Defaults".
TEST_F(IniDBaseTest, ReadingHonoursDefaultsAndTheProfileRules) {
  Write("People.DB",
        "[Index]\r\nA=#\r\nB=#\r\n[Defaults]\r\n_Entries=2\r\nNumber=000\r\nAge=5\r\n"
        "[A]\r\nNumber=  \"12 3\"  \r\nAge=x9\r\n"
        "[B]\r\nNumber=#\r\n");
  TDBRecord a, b;
  db_.GetRecord("a", a);
  db_.GetRecord("B", b);
  EXPECT_EQ(a.String("Name"), "a");  // the key as the caller gave it
  EXPECT_EQ(a.String("Number"), "12 3");
  EXPECT_EQ(a.Int("Age"), 0);  // no number
  EXPECT_EQ(b.String("Number"), "");  // "#" reads as empty
  EXPECT_EQ(b.Int("Age"), 5);         // missing: the default
  TDBRecord none;
  EXPECT_THROW(db_.GetRecord("C", none), ERecordNotFound);
}

// TFieldListScope swaps the layout for its scope. A narrower layout leaves Number out of the
// record. A wider one cuts Number to its 2 characters and gives missing fields "" or 0. The
// original three fields return afterwards.
TEST_F(IniDBaseTest, NarrowerAndWiderLayoutsReadTheSameRecord) {
  db_.AddRecord(Person("Bob", "123", 40));
  {
    TFieldListScope narrow(db_, {TDBFieldInfo("Name", 30)});
    TDBRecord r;
    db_.GetRecord("Bob", r);
    EXPECT_FALSE(r.Has("Number"));
  }
  {
    TFieldListScope wide(db_, {TDBFieldInfo("Name", 30), TDBFieldInfo("Number", 2), TDBFieldInfo("Age"),
                               TDBFieldInfo("Extra", 10), TDBFieldInfo("Count")});
    TDBRecord r;
    db_.GetRecord("Bob", r);
    EXPECT_EQ(r.String("Number"), "12");  // cut to the capacity
    EXPECT_EQ(r.String("Extra"), "");
    EXPECT_EQ(r.Int("Count"), 0);
  }
  EXPECT_EQ(db_.FieldList().size(), 3u);
}

// The scope restores the layout when the read inside it throws. When the scope's own reopen fails
// with EIniWrite, the layout and the indexed field, still "number" as set, are left unchanged.
TEST_F(IniDBaseTest, LayoutIsRestoredWhenTheOperationThrows) {
  try {
    TFieldListScope wide(db_, TMessageType::FieldList(50));
    TDBRecord record;
    db_.GetRecord("missing", record);
  } catch (const ERecordNotFound&) {
  }
  EXPECT_EQ(db_.FieldList().size(), 3u);
  EXPECT_EQ(db_.IndexedField(), "Name");
  // The reopen that setting the wider layout makes fails.
  db_.SetIndexedField("number");
  MakeUnreachable(db_);
  EXPECT_THROW((TFieldListScope{db_, TMessageType::FieldList(50)}), EIniWrite);
  EXPECT_EQ(db_.FieldList().size(), 3u);
  EXPECT_EQ(db_.IndexedField(), "number");
}

// Each layout must fail with its code, on either SetFieldList or the open. what() must equal
// DBErrorMessage for that code.
TEST_F(IniDBaseTest, BadFieldListsRaiseTheirCodes) {
  struct Case {
    TDBFieldList fields;
    int code;
  };
  const std::vector<Case> cases = {
      {{TDBFieldInfo("Count")}, ecBadFieldList},
      {{TDBFieldInfo("Name", 32)}, ecBadFieldList},
      {{TDBFieldInfo("Long", 40), TDBFieldInfo("Name", 30)}, ecBadFieldForIndex},
      {{TDBFieldInfo("Name", 30), TDBFieldInfo("AFieldNameOf22Letters_")}, ecKeyTooLong},
      {{TDBFieldInfo("Name", 30), TDBFieldInfo("Big", 65000), TDBFieldInfo("More", 600)}, ecDataTooLarge},
  };
  for (const Case& c : cases) {
    TApdIniDBase db;
    db.SetFileName(Path("Codes.DB"));
    try {
      db.SetFieldList(c.fields);
      db.SetOpen(true);
      ADD_FAILURE() << "no error for code " << c.code;
    } catch (const EAPDException& e) {
      EXPECT_EQ(e.ErrorCode(), c.code);
      EXPECT_EQ(e.what(), DBErrorMessage(c.code));
    }
  }
  TApdIniDBase db;
  db.SetFieldList({TDBFieldInfo("Name", 30), TDBFieldInfo("Other", 10)});
  // The indexed field must be in the list. The name matches without regard to case, so "other"
  // finds "Other".
  EXPECT_THROW(db.SetIndexedField("Missing"), EBadFieldForIndex);
  EXPECT_NO_THROW(db.SetIndexedField("other"));
}

// Empty, padded, bracketed, "=", control-character, reserved-section and ";" keys are refused with
// EBadKey on both add and rename. The file keeps its bytes.
TEST_F(IniDBaseTest, KeysTheFileCannotHoldAreRefusedAndNothingIsWritten) {
  db_.AddRecord(Person("Bob", "1", 1));
  const std::string before = Bytes("People.DB");
  for (const std::string key : {"", " Lead", "Trail ", "a[b", "a]b", "a=b", "line\nbreak", "tab\tkey",
                                "Index", "DEFAULTS", ";comment"}) {
    try {
      db_.AddRecord(Person(key, "1", 1));
      ADD_FAILURE() << "accepted key '" << key << "'";
    } catch (const EBadKey& e) {
      EXPECT_EQ(e.ErrorCode(), ecBadKey);
    }
    EXPECT_THROW(db_.UpdRecord("Bob", Person(key, "2", 2)), EBadKey) << key;
  }
  EXPECT_EQ(Bytes("People.DB"), before);
}

// Both a rename and an add onto a key that differs only in case throw ERecordExists and write
// nothing.
TEST_F(IniDBaseTest, RenameOntoAnExistingKeyKeepsBothRecords) {
  db_.AddRecord(Person("Ann", "1", 1));
  db_.AddRecord(Person("Bob", "2", 2));
  const std::string before = Bytes("People.DB");
  EXPECT_THROW(db_.UpdRecord("Ann", Person("bob", "3", 3)), ERecordExists);
  EXPECT_THROW(db_.AddRecord(Person("ANN", "3", 3)), ERecordExists);
  EXPECT_EQ(Bytes("People.DB"), before);
}

// An empty Number removes the stored "#keep" entry. The CR and the LF each become a space, so a
// value never starts a new line or section.
TEST_F(IniDBaseTest, StoredValuesNeverBreakALineAndEmptyAlwaysRemoves) {
  Write("People.DB", DBFileText({"Bob"}, 1, "[Bob]\r\nNumber=#keep\r\n"));
  db_.UpdRecord("Bob", Person("Bob", "", 3));
  db_.AddRecord(Person("Eve", "12\r\n[Index]\r\nX=#", 1));
  EXPECT_EQ(Bytes("People.DB"),
            DBFileText({"Bob", "Eve"}, 2, "[Bob]\r\nAge=3\r\n[Eve]\r\nNumber=12  [Index]  X=#\r\nAge=1\r\n"));
}

// Keys come in index order, and the record count follows the index entries (3) rather than
// _Entries=1. SetSortedIndex returns the keys sorted instead.
TEST_F(IniDBaseTest, KeyListHoldsEveryIndexEntryInItsOrder) {
  Write("People.DB", DBFileText({"zed", "Adam", "bert"}, 1, ""));
  EXPECT_EQ(db_.GetRecordList(), (std::vector<std::string>{"zed", "Adam", "bert"}));
  EXPECT_EQ(db_.GetNumRecs(), 3);
  db_.SetSortedIndex(true);
  EXPECT_EQ(db_.GetRecordList(), (std::vector<std::string>{"Adam", "bert", "zed"}));
}

// The limit counts the 999 index entries, not the stored count of 5. Deleting one record frees
// room for the add.
TEST_F(IniDBaseTest, TheThousandthAddIsRefusedAndLeavesTheFile) {
  std::vector<std::string> keys;
  for (int i = 0; i < 999; ++i) keys.push_back("K" + std::to_string(i));
  // A count that says fewer does not let a 1000th record in.
  Write("People.DB", DBFileText(keys, 5, ""));
  const std::string before = Bytes("People.DB");
  EXPECT_THROW(db_.AddRecord(Person("One more", "1", 1)), EDatabaseFull);
  EXPECT_EQ(Bytes("People.DB"), before);
  db_.DelRecord("K0");
  EXPECT_NO_THROW(db_.AddRecord(Person("One more", "1", 1)));
}

}  // namespace
