// Files of the data folder that cannot be used: a shipped file's name taken
// by a folder, a FIFO or a link stops no run and is named with its reason;
// settings that cannot be read refuse a send before anything is queued.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tests/app/app_fixture.h"

namespace {

// The four things Plant can put where a file is expected. LinkToFile points at the path with
// ".real" added, so the link leads to a regular file only when that file was written first.
enum class Kind { Folder, Fifo, LinkToZero, LinkToFile };

// One case of the send loop: the shipped file's name, what takes its place, and the reason the log
// line must end with.
struct Unusable {
  const char* name;
  Kind kind;
  const char* reason;
};

// Gives the words used in each case's label. The empty return after the switch is reached only by
// a value outside the four enumerators.
const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Folder: return "folder";
    case Kind::Fifo: return "FIFO";
    case Kind::LinkToZero: return "link to /dev/zero";
    case Kind::LinkToFile: return "link to a file";
  }
  return "";
}

// Puts kind in place of path (whatever was there goes).
void Plant(const std::string& path, Kind kind) {
  // Whatever an earlier case left here is cleared first, a whole folder included, since mkdir,
  // mkfifo and symlink each fail on a path that already exists.
  std::filesystem::remove_all(path);
  switch (kind) {
    // An ASSERT failing here returns from Plant only. The calling test records the failure and
    // goes on.
    case Kind::Folder: ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); break;
    case Kind::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
    case Kind::LinkToZero: ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); break;
    // The ".real" target is not made here. The send loop writes it before planting; without it the
    // link would dangle.
    case Kind::LinkToFile: ASSERT_EQ(::symlink((path + ".real").c_str(), path.c_str()), 0); break;
  }
}

}  // namespace

// In each case one text send runs with one shipped file made unusable. The run must exit 0, queue
// exactly one more request, and log the file, its path and the reason.
TEST_F(AppTest, AnUnusableShippedFileStopsNoSendAndIsNamedWithItsReason) {
  const char* const kDirectory = "is a directory";
  const char* const kFifo = "is a FIFO";
  const char* const kLink = "is a link";
  // Several names appear twice with different kinds, so each case removes what it planted before
  // the next one plants at the same path.
  const Unusable cases[] = {
      {"about.ini", Kind::Folder, kDirectory},     {"about.ini", Kind::Fifo, kFifo},
      {"operators.db", Kind::LinkToZero, kLink},   {"operators.db", Kind::Folder, kDirectory},
      {"skin_pebble.png", Kind::Folder, kDirectory}, {"skin_graphite.png", Kind::LinkToFile, kLink},
      {"Skins.DB", Kind::Fifo, kFifo},             {"Skins.DB", Kind::LinkToFile, kLink},
      {"language.csv", Kind::Folder, kDirectory},  {"language.csv", Kind::LinkToZero, kLink},
  };
  // Expected request count: every case adds one, so after the third case three requests must be
  // queued.
  size_t sent = 0;
  for (const Unusable& c : cases) {
    // For example "about.ini as a folder". It is both the message text and the context printed on
    // a failure.
    const std::string label = std::string(c.name) + " as a " + KindName(c.kind);
    const std::string path = dir_->File(c.name);
    // Written in every case, though only LinkToFile points at it. For Skins.DB the link target is
    // "Skins.DB.real", holding "x". Even a link to a regular file must be reported with "is a
    // link".
    dir_->Write(std::string(c.name) + ".real", "x");
    Plant(path, c.kind);
    // Runs the program with these three arguments and the fixture's environment, capturing its
    // exit code and error output.
    const Outcome o = RunCaptured({"SMST", "[SMS:+1]", label}, Environment());
    EXPECT_EQ(o.exitCode, 0) << label << "\n" << o.err;
    EXPECT_EQ(SendRequests().size(), ++sent) << label;
    // The whole log text is checked: file name, the quoted full path, then the reason, e.g. `The
    // shipped file about.ini is not used: "<path>" is a directory`.
    EXPECT_NE(Log().find("The shipped file " + std::string(c.name) + " is not used: \"" + path + "\" " + c.reason),
              std::string::npos)
        << label << "\n" << Log();
    std::filesystem::remove_all(path);
  }
  // Every send reads the service table: one in a folder's place refuses the
  // send before it is queued, naming why.
  const size_t stored = Messages().size();
  // The folder is left in place. The operator-logo run below then runs with both Services.DB and
  // operators.db as folders.
  Plant(dir_->File("Services.DB"), Kind::Folder);
  const Outcome services = RunCaptured({"SMST", "[SMS:+1]", "no services"}, Environment());
  // Exit code 2, unlike the 0 above: an unusable service table ends the run, while an unusable
  // shipped file is only logged.
  EXPECT_EQ(services.exitCode, 2);
  EXPECT_NE(services.err.find("Services.DB\" is a directory"), std::string::npos) << services.err;
  // Neither the request count nor the stored message count may move, so the refusal comes before
  // anything is queued or stored.
  EXPECT_EQ(SendRequests().size(), sent);
  EXPECT_EQ(Messages().size(), stored);
  // Only the operator logo reads operators.db: it names the reason.
  Plant(dir_->File("operators.db"), Kind::Folder);
  // The file holds just the "GIF89a" header bytes. The run is expected to fail on operators.db and
  // name it in the error.
  dir_->Write("logo.gif", "GIF89a");
  const Outcome logo = RunCaptured({"SMSOL", "[SMS:+1]", "Alpha:23415", dir_->File("logo.gif")}, Environment());
  EXPECT_EQ(logo.exitCode, 2);
  EXPECT_NE(logo.err.find("operators.db\" is a directory"), std::string::npos) << logo.err;
}

// The windowed start has no arguments and five files replaced by a folder, a link to /dev/zero or
// a FIFO. The added variable is expected to make the run end with exit 0 after printing "painted".
TEST_F(AppTest, TheWindowsStartWithUnusableFilesInPlaceOfShippedOnes) {
  Plant(dir_->File("about.ini"), Kind::Folder);
  Plant(dir_->File("operators.db"), Kind::LinkToZero);
  Plant(dir_->File("Skins.DB"), Kind::Fifo);
  Plant(dir_->File("language.csv"), Kind::Folder);
  Plant(dir_->File("Services.DB"), Kind::Folder);
  QProcessEnvironment env = Environment();
  env.insert("VELMIRA_QUIT_AFTER_PAINT", "1");
  const Outcome o = RunCaptured({}, env);
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(o.out.find("painted"), std::string::npos) << o.out << o.err;
}

// Each way of spoiling System.DB must give exit 2, an error that starts with the "not sent"
// prefix, the quoted path followed by the reason, and no stored message.
TEST_F(AppTest, SettingsThatCannotBeReadRefuseASendBeforeQueueing) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* reason;
  } cases[] = {
      {"missing", [](const std::string& path) { std::filesystem::remove(path); }, "holds no settings"},
      {"empty", [&](const std::string&) { dir_->Write("System.DB", ""); }, "holds no settings"},
      {"random bytes", [&](const std::string&) { dir_->Write("System.DB", std::string("\x93\x00\xff\x1b[\x07=\x81", 8)); },
       "holds no settings"},
      {"FIFO", [](const std::string& path) { Plant(path, Kind::Fifo); }, "is a FIFO"},
      {"folder", [](const std::string& path) { Plant(path, Kind::Folder); }, "is a directory"},
  };
  for (const Case& c : cases) {
    const std::string path = dir_->File("System.DB");
    // Cleared before each case, so that a folder or FIFO from the previous case cannot make the
    // next write or mkfifo fail.
    std::filesystem::remove_all(path);
    c.make(path);
    const Outcome o = RunCaptured({"SMST", "[SMS:+1]", c.name}, Environment());
    EXPECT_EQ(o.exitCode, 2) << c.name;
    // rfind with position 0 returns 0 only when the error output begins with the prefix.
    EXPECT_EQ(o.err.rfind("velmira: not sent: ", 0), 0u) << c.name << "\n" << o.err;
    EXPECT_NE(o.err.find("\"" + path + "\" " + c.reason), std::string::npos) << c.name << "\n" << o.err;
    EXPECT_TRUE(Messages().empty()) << c.name;
    std::filesystem::remove_all(path);
  }
  // None of the five runs queued a request.
  EXPECT_TRUE(SendRequests().empty());
  // The refusal must not be reported as a missing SMS centre.
  EXPECT_EQ(Log().find("SMS centre not found"), std::string::npos) << Log();
}

// A message store that cannot take the message refuses the send with the
// file and the reason, not a bare "database error".
TEST_F(AppTest, AMessageStoreThatCannotBeWrittenIsNamedWithItsReason) {
  // A first good send makes Messages.DB and the one request that the final count expects.
  ASSERT_EQ(Run({"SMST", "[SMS:+1]", "first"}), 0);
  const struct {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* reason;
  } cases[] = {
      {"read-only", [](const std::string& path) { ASSERT_EQ(::chmod(path.c_str(), 0444), 0); }, "is read-only"},
      {"folder", [](const std::string& path) {
         // The real store is moved to ".kept" so that it can be put back after the folder has
         // stood in its place.
         std::filesystem::rename(path, path + ".kept");
         Plant(path, Kind::Folder);
       }, "is a directory"},
  };
  for (const auto& c : cases) {
    const std::string path = dir_->File("Messages.DB");
    // Snapshot of the store. After each refused send it must read back byte for byte.
    const std::string before = dir_->Read("Messages.DB");
    c.make(path);
    const Outcome o = RunCaptured({"SMST", "[SMS:+1]", c.name}, Environment());
    EXPECT_EQ(o.exitCode, 2) << c.name;
    // The error must name the store and the reason, and must not be the bare "database error"
    // checked on the next line.
    EXPECT_NE(o.err.find("Messages.DB\" " + std::string(c.reason)), std::string::npos) << c.name << "\n" << o.err;
    EXPECT_EQ(o.err.find("database error"), std::string::npos) << o.err;
    ::chmod(path.c_str(), 0600);
    // Only the folder case left a ".kept" copy. The folder is removed and the store moved back.
    // The chmod just before restores the mode for the read-only case.
    if (std::filesystem::exists(path + ".kept")) {
      std::filesystem::remove_all(path);
      std::filesystem::rename(path + ".kept", path);
    }
    EXPECT_EQ(dir_->Read("Messages.DB"), before) << c.name;
  }
  // Only the first send reached the queue; the two refused runs added nothing.
  EXPECT_EQ(SendRequests().size(), 1u);
}
