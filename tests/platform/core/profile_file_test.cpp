// Profile files: the private-profile semantics, the parse cache and the
// lock-and-replace edits.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>

#include "platform/core/file_lock.h"
#include "platform/core/profile_file.h"
#include "tests/support/test_support.h"

using platform::ProfileData;
using platform::ProfileFile;

namespace {

struct Write {
  std::string section;
  std::optional<std::string> entry, value;
};
struct Read {
  std::string section, entry;
  size_t capacity;
  std::string expected;
};
struct SemanticsCase {
  const char* name;
  std::string before;          // file bytes, "" = no file
  std::vector<Write> writes;
  std::vector<Read> reads;     // "<none>" = the default
  std::optional<std::string> after;  // file bytes after the writes
};

std::string HighBytes() {
  std::string s;
  for (int b = 0x80; b <= 0xFF; ++b) s += static_cast<char>(b);
  return s;
}

const SemanticsCase kCases[] = {
    {"names ignore case, accented letters by the code page's tables",
     "[Sec]\r\nName=Value\r\n[\xC4rger]\r\nGr\xF6\xDF" "e=1\r\n",
     {},
     {{"SEC", "nAME", 0, "Value"}, {"sec", "other", 0, "<none>"}, {"\xE4RGER", "GR\xD6\xDF" "E", 0, "1"}},
     {}},
    {"a new entry goes to the end of its section, a new section to the end",
     "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n",
     {{"a", "z", "3"}, {"C", "w", "4"}, {"b", "Y", "5"}},
     {{"A", "Z", 0, "3"}},
     "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=5\r\n[C]\r\nw=4\r\n"},
    {"blanks and one pair of quotes are stripped",
     "[S]\r\n a = \"  x \" \r\nb='y'\r\nc=\"\"\"q\"\"\"\r\nd=\"\r\ne= \t\r\n",
     {},
     {{"S", "a", 0, "  x "}, {"S", "b", 0, "y"}, {"S", "c", 0, "\"\"q\"\""}, {"S", "d", 0, "\""}, {"S", "e", 0, ""}},
     {}},
    {"values are cut to the capacity", "[S]\r\nv=abcdef\r\n", {},
     {{"S", "v", 4, "abc"}, {"S", "v", 7, "abcdef"}, {"S", "v", 1, ""}, {"S", "missing", 3, "<n"}}, {}},
    {"a null value deletes an entry, a null entry the section",
     "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n",
     {{"a", "X", std::nullopt}, {"b", std::nullopt, std::nullopt}, {"A", "gone", std::nullopt}},
     {{"A", "x", 0, "<none>"}, {"B", "z", 0, "<none>"}},
     "[A]\r\ny=2\r\n"},
    {"the first of duplicate entries wins, also for a write", "[S]\r\nk=first\r\nK=second\r\n",
     {{"S", "k", "new"}}, {{"S", "k", 0, "new"}}, "[S]\r\nk=new\r\nK=second\r\n"},
    {"no comment syntax; lines that are no entry stay as they are",
     "free text\r\n[S]\r\n; not a comment\r\n;k=v\r\nk=w\r\n",
     {{"S", "n", "1"}}, {{"S", "; not a comment", 0, "<none>"}, {"S", ";k", 0, "v"}, {"S", "k", 0, "w"}},
     "free text\r\n[S]\r\n; not a comment\r\n;k=v\r\nk=w\r\nn=1\r\n"},
    {"bytes 0x80 to 0xFF round trip unchanged", "[S]\r\nold=" + HighBytes() + "\r\n",
     {{"S", "new", HighBytes()}}, {{"S", "old", 0, HighBytes()}, {"S", "new", 0, HighBytes()}},
     "[S]\r\nold=" + HighBytes() + "\r\nnew=" + HighBytes() + "\r\n"},
    {"a missing file reads as empty and is created by a write", "", {{"New", "k", "v"}},
     {{"new", "K", 0, "v"}}, "[New]\r\nk=v\r\n"},
};

}  // namespace

TEST(ProfileFile, PrivateProfileSemantics) {
  for (const SemanticsCase& c : kCases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    if (!c.before.empty()) dir.Write("t.ini", c.before);
    ProfileFile file(dir.File("t.ini"));
    for (const Write& w : c.writes) EXPECT_TRUE(file.WriteString(w.section, w.entry, w.value));
    for (const Read& r : c.reads) EXPECT_EQ(file.GetString(r.section, r.entry, "<none>", r.capacity), r.expected);
    if (c.after) {
      EXPECT_EQ(dir.Read("t.ini"), *c.after);
    }
    // A fresh parse of what is on disk agrees with the cached copy.
    platform::FlushProfileCache();
    for (const Read& r : c.reads) EXPECT_EQ(file.GetString(r.section, r.entry, "<none>", r.capacity), r.expected);
  }
}

TEST(ProfileFile, ListsNamesOnceInFileOrder) {
  ProfileData d = ProfileData::Parse("[One]\r\nb=1\r\na=2\r\nB=3\r\n[two]\r\n[ONE]\r\nc=4\r\n");
  EXPECT_EQ(d.SectionNames(), (std::vector<std::string>{"One", "two"}));
  // A repeated section continues the first: its entries are not hidden.
  EXPECT_EQ(d.EntryNames("one"), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_TRUE(d.EntryNames("missing").empty());
}

TEST(ProfileFile, EntryCountAgreesWithTheListedNames) {
  const ProfileData d =
      ProfileData::Parse("[One]\r\nb=1\r\na=2\r\nB=3\r\nno entry line\r\n[two]\r\n[ONE]\r\nc=4\r\n");
  for (const char* section : {"One", "one", "two", "missing"})
    EXPECT_EQ(d.EntryCount(section), d.EntryNames(section).size()) << section;
  ProfileData edited = d;
  edited.Set("one", "new", "5");
  edited.DeleteEntry("ONE", "b");  // the duplicate "B=3" now answers for b
  EXPECT_EQ(edited.EntryCount("One"), edited.EntryNames("One").size());
  EXPECT_EQ(edited.EntryCount("One"), 4u);  // B, a, c and new
}

// Small sections are searched line by line, large ones through an index: a
// section that grows or shrinks across the border answers alike, letter case
// ignored and the first of a repeated name winning.
TEST(ProfileFile, LookupsAgreeOnBothSidesOfTheSmallSectionBorder) {
  for (const size_t size : {1u, 23u, 24u, 25u, 60u}) {
    std::string bytes = "[S]\r\nDup=first\r\n";
    for (size_t i = 1; i < size; ++i) bytes += "e" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    bytes += "DUP=second\r\n";
    ProfileData d = ProfileData::Parse(bytes);
    EXPECT_EQ(d.Get("s", "dup"), "first") << size;
    EXPECT_EQ(d.EntryCount("S"), size) << size;  // Dup and e1 .. e(size-1)
    EXPECT_EQ(d.EntryCount("S"), d.EntryNames("S").size()) << size;
    // Grow past the border, then shrink below it.
    for (int i = 0; i < 30; ++i) d.Set("S", "new" + std::to_string(i), "n");
    EXPECT_EQ(d.Get("S", "NEW0"), "n") << size;
    EXPECT_EQ(d.Get("S", "E1"), size > 1 ? std::optional<std::string>("1") : std::nullopt) << size;
    EXPECT_EQ(d.EntryCount("S"), size + 30) << size;
    for (int i = 0; i < 30; ++i) d.DeleteEntry("s", "New" + std::to_string(i));
    EXPECT_EQ(d.Get("S", "new5"), std::nullopt) << size;
    d.DeleteEntry("S", "dup");  // the repeated line now answers
    EXPECT_EQ(d.Get("S", "Dup"), "second") << size;
    EXPECT_EQ(d.EntryCount("S"), d.EntryNames("S").size()) << size;
  }
}

// Deleting many names at once leaves what deleting them one by one leaves.
TEST(ProfileFile, DeletingManyEqualsDeletingEachInTurn) {
  const std::string bytes =
      "[Index]\r\na=#\r\nb=#\r\nA=dup\r\nc=#\r\n[a]\r\nx=1\r\n[b]\r\nx=2\r\n[c]\r\nx=3\r\n[A]\r\nx=4\r\n";
  struct Case {
    std::vector<std::string> names;
    size_t deleted;  // entries and sections alike
  };
  const std::vector<Case> cases = {
      {{"a", "c"}, 2}, {{"B", "missing"}, 1}, {{}, 0}, {{"a", "b", "c"}, 3}};
  for (const Case& c : cases) {
    ProfileData many = ProfileData::Parse(bytes), each = ProfileData::Parse(bytes);
    EXPECT_EQ(many.DeleteEntries("index", c.names), c.deleted);
    EXPECT_EQ(many.DeleteSections(c.names), c.deleted);
    for (const auto& name : c.names) each.DeleteEntry("index", name);
    for (const auto& name : c.names) each.DeleteSection(name);
    EXPECT_EQ(many.Serialize(), each.Serialize()) << c.names.size();
    // The indexes follow: lookups and further edits see the same file.
    for (const char* name : {"a", "b", "c"}) {
      EXPECT_EQ(many.Get("Index", name), each.Get("Index", name)) << name;
      EXPECT_EQ(many.Get(name, "x"), each.Get(name, "x")) << name;
    }
    many.Set("c", "y", "9");
    each.Set("c", "y", "9");
    EXPECT_EQ(many.Serialize(), each.Serialize());
  }
}

TEST(ProfileFile, RefusesWritesThatWouldBreakTheLines) {
  testsupport::TempDir dir;
  dir.Write("t.ini", "[S]\r\nk=v\r\n");
  ProfileFile file(dir.File("t.ini"));
  EXPECT_FALSE(file.WriteString("S", "k", std::string("two\r\n[Evil]")));
  EXPECT_FALSE(file.WriteString("S]x", "k", std::string("v")));
  EXPECT_FALSE(file.WriteString("S", "a=b", std::string("v")));
  EXPECT_FALSE(file.WriteString("", "k", std::string("v")));
  EXPECT_EQ(dir.Read("t.ini"), "[S]\r\nk=v\r\n");
}

TEST(ProfileFile, ParsesOnlyWhenTheFileChanged) {
  testsupport::TempDir dir;
  dir.Write("t.ini", "[S]\r\nk=1\r\n");
  ProfileFile file(dir.File("t.ini"));
  ProfileFile other(dir.File("t.ini"));

  size_t before = platform::ProfileParseCount();
  EXPECT_EQ(file.GetString("S", "k", ""), "1");
  EXPECT_EQ(other.GetString("S", "k", ""), "1");  // shared by every object of the process
  EXPECT_EQ(platform::ProfileParseCount(), before + 1);

  // Our own write leaves a current copy behind: no parse for the next read.
  ASSERT_TRUE(other.WriteString("S", "k", std::string("2")));
  EXPECT_EQ(file.GetString("S", "k", ""), "2");
  EXPECT_EQ(platform::ProfileParseCount(), before + 1);

  // An edit starts from the cached copy without parsing, also when it
  // changes nothing; a reader holding that copy keeps what it read.
  const auto held = file.Read();
  ASSERT_TRUE(file.Edit([](ProfileData& d) { return d.Set("S", "k", "2"); }));  // no change
  ASSERT_TRUE(file.Edit([](ProfileData& d) { return d.Set("S", "k", "4"); }));
  EXPECT_EQ(held->GetString("S", "k", ""), "2");
  ASSERT_TRUE(file.Edit([](ProfileData& d) { return d.Set("S", "k", "4"); }));  // no change, not held
  ASSERT_TRUE(file.Edit([](ProfileData& d) { return d.Set("S", "k", "2"); }));
  EXPECT_EQ(file.GetString("S", "k", ""), "2");
  EXPECT_EQ(platform::ProfileParseCount(), before + 1);

  // A change in place by someone else, same size and within the same second, is seen.
  { std::ofstream(dir.File("t.ini"), std::ios::binary | std::ios::trunc) << "[S]\r\nk=3\r\n"; }
  EXPECT_EQ(file.GetString("S", "k", ""), "3");
  EXPECT_EQ(platform::ProfileParseCount(), before + 2);

  // The all-empty write drops the cached copy.
  EXPECT_TRUE(file.WriteString("", std::nullopt, std::nullopt));
  EXPECT_EQ(file.GetString("S", "k", ""), "3");
  EXPECT_EQ(platform::ProfileParseCount(), before + 3);
}

TEST(ProfileFile, EditMakesSeveralChangesInOneReplace) {
  testsupport::TempDir dir;
  dir.Write("t.ini", "[S]\r\nk=1\r\n");
  ASSERT_EQ(::chmod(dir.File("t.ini").c_str(), 0640), 0);
  ProfileFile file(dir.File("t.ini"));
  auto sig = file.Signature();

  // An edit that declines, or changes nothing, leaves the file alone.
  EXPECT_TRUE(file.Edit([](ProfileData& d) { d.Set("S", "k", "9"); return false; }));
  EXPECT_TRUE(file.Edit([](ProfileData& d) { d.Set("S", "k", "1"); return true; }));
  EXPECT_EQ(file.Signature(), sig);

  EXPECT_TRUE(file.Edit([](ProfileData& d) {
    d.Set("S", "a", "2");
    d.Set("T", "b", "3");
    d.DeleteEntry("S", "k");
    return true;
  }));
  EXPECT_EQ(dir.Read("t.ini"), "[S]\r\na=2\r\n[T]\r\nb=3\r\n");
  struct stat st{};
  ASSERT_EQ(::stat(dir.File("t.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);  // the mode is kept

  ProfileFile fresh(dir.File("new.ini"));
  ASSERT_TRUE(fresh.WriteString("S", "secret", std::string("x")));
  ASSERT_EQ(::stat(dir.File("new.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);  // new files are private
}

TEST(ProfileFile, EditNestsInsideAHeldLock) {
  testsupport::TempDir dir;
  ProfileFile file(dir.File("t.ini"));
  platform::FileLock outer(file.Path());
  ASSERT_TRUE(outer.Held());
  platform::FileLock inner(file.Path());  // the same thread: counted, no deadlock
  EXPECT_TRUE(inner.Held());
  EXPECT_TRUE(file.WriteString("S", "k", std::string("v")));
  EXPECT_EQ(file.GetString("S", "k", ""), "v");
}

TEST(ProfileFile, UnwritableFolderReportsFailure) {
  ProfileFile file("/nonexistent-folder-of-velmira/t.ini");
  EXPECT_FALSE(file.WriteString("S", "k", std::string("v")));
  EXPECT_EQ(file.GetString("S", "k", "dflt"), "dflt");
}

TEST(ProfileFile, LineEndsByteOrderMarkAndRepeatedSections) {
  struct Case {
    const char* name;
    std::string bytes;
    bool lossy;  // a rewrite would drop bytes of the file
  } cases[] = {
      {"CR LF", "[Index]\r\na=#\r\nb=#\r\n[Defaults]\r\n_Entries=2\r\n", false},
      {"LF only", "[Index]\na=#\nb=#\n[Defaults]\n_Entries=2\n", false},
      {"CR only", "[Index]\ra=#\rb=#\r[Defaults]\r_Entries=2\r", false},
      {"mixed, no final line end", "[Index]\r\na=#\rb=#\n[Defaults]\r\n_Entries=2", false},
      {"byte-order mark", "\xEF\xBB\xBF[Index]\r\na=#\r\nb=#\r\n[Defaults]\r\n_Entries=2\r\n", true},
      {"a second Index", "[Index]\r\na=#\r\n[Defaults]\r\n_Entries=2\r\n[index]\r\nb=#\r\n", false},
      {"text after a header", "[Index]tail\r\na=#\r\nb=#\r\n[Defaults]\r\n_Entries=2\r\n", true},
      {"a header without its bracket", "[Index\r\na=#\r\nb=#\r\n[Defaults]\r\n_Entries=2\r\n", true},
  };
  for (const Case& c : cases) {
    const ProfileData d = ProfileData::Parse(c.bytes);
    EXPECT_EQ(d.EntryNames("Index"), (std::vector<std::string>{"a", "b"})) << c.name;
    EXPECT_EQ(d.GetString("Defaults", "_Entries", ""), "2") << c.name;
    EXPECT_EQ(d.SectionNames(), (std::vector<std::string>{"Index", "Defaults"})) << c.name;
    EXPECT_EQ(d.Lossy(), c.lossy) << c.name;
  }
}

TEST(ProfileFile, ARewriteLosesNoRecordAndKeepsADamagedFileAside) {
  struct Case {
    const char* name;
    std::string bytes;
    bool keptAside;
  } cases[] = {
      {"CR only", "[Index]\ra=#\rb=#\rc=#\r[a]\rx=1\r[b]\rx=2\r[c]\rx=3\r", false},
      {"text after a header", "[Index]\r\na=#\r\nb=#\r\nc=#\r\n[a]tail\r\nx=1\r\n[b]\r\nx=2\r\n[c]\r\nx=3\r\n", true},
      {"byte-order mark", "\xEF\xBB\xBF[Index]\r\na=#\r\nb=#\r\nc=#\r\n[a]\r\nx=1\r\n[b]\r\nx=2\r\n[c]\r\nx=3\r\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    std::vector<std::string> notices;
    platform::SetProfileNoticeHandler([&](const std::string& text) { notices.push_back(text); });
    dir.Write("Messages.DB", c.bytes);
    ProfileFile file(dir.File("Messages.DB"));
    ASSERT_TRUE(file.WriteString("Index", "d", std::string("#")));
    platform::FlushProfileCache();
    const auto data = file.Read();
    EXPECT_EQ(data->EntryNames("Index"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(data->GetString("c", "x", ""), "3");
    EXPECT_EQ(platform::FileExists(dir.File("Messages.DB.ERR")), c.keptAside);
    if (c.keptAside) {
      EXPECT_EQ(dir.Read("Messages.DB.ERR"), c.bytes);
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_NE(notices[0].find("Messages.DB.ERR"), std::string::npos);
      // Written back whole, the file is no longer damaged: no second copy.
      ASSERT_TRUE(file.WriteString("Index", "e", std::string("#")));
      EXPECT_EQ(notices.size(), 1u);
      EXPECT_EQ(dir.Read("Messages.DB.ERR"), c.bytes);
    }
    platform::SetProfileNoticeHandler(nullptr);
  }
}
