// The README's install as a user follows it: the per-user install into
// ~/.local, where the default data folder also lives, installed again after
// a change; a program copied away from its shipped files.
#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>

#include "storage/message_store.h"
#include "tests/app/app_fixture.h"

namespace {

class InstallTest : public AppTest {
 protected:
  std::string Home() const { return root_.Path() + "home/"; }
  std::string Prefix() const { return Home() + ".local"; }
  std::string DataFolder() const { return Home() + ".local/share/velmira/"; }
  // A run as the user starts it: their own HOME, no other data folder named.
  QProcessEnvironment UserEnvironment() const {
    QProcessEnvironment env = Environment();
    for (const char* name : {"VELMIRA_HOME", "XDG_DATA_HOME", "DESTDIR"}) env.remove(name);
    env.insert("HOME", QString::fromStdString(Home()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(root_.Path() + "config"));
    return env;
  }
  Outcome Install() const {
    return RunCaptured({"--install", testsupport::BuildDir(), "--prefix", Prefix()}, UserEnvironment(),
                       VELMIRA_CMAKE_COMMAND);
  }
  static unsigned Mode(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
  }

  testsupport::TempDir root_{false};
};

TEST_F(InstallTest, APerUserInstallNeverTouchesTheDataFolderAndAnotherFolderGetsOnlyTheShippedFiles) {
  const Outcome first = Install();
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  EXPECT_FALSE(platform::PathExists(DataFolder())) << "the install made the data folder";
  const std::string program = Prefix() + "/bin/velmira";

  // The first start makes the folder, private, with the shipped files.
  const Outcome made = RunCaptured({"SMST", "[SMS:+1]", "hi"}, UserEnvironment(), program);
  EXPECT_EQ(made.exitCode, 2) << made.err;
  EXPECT_EQ(Mode(DataFolder()), 0700u);
  EXPECT_EQ(root_.Read("home/.local/share/velmira/language.csv"),
            root_.Read("home/.local/share/velmira-shipped/language.csv"));

  // The user's gateway and settings, and a message waiting in the Outbox.
  AddMessageToDB("20261217100000", "[SMS:+4400]", {"queued at home"}, mtText, "Outbox");
  for (const char* db : {"System.DB", "Services.DB", "Messages.DB"})
    root_.Write(std::string("home/.local/share/velmira/") + db, dir_->Read(db));
  const std::string services = root_.Read("home/.local/share/velmira/Services.DB");

  // Installed again after a rebuild: the user's files stay as they are.
  const Outcome again = Install();
  ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
  std::string manifest;  // what the README's uninstall step removes
  ASSERT_TRUE(platform::ReadWholeFile(testsupport::BuildDir() + "/install_manifest.txt", manifest));
  EXPECT_EQ(root_.Read("home/.local/share/velmira/Services.DB"), services);
  EXPECT_EQ(Mode(DataFolder()), 0700u);

  // A run with a data folder of its own sends nothing of the default one.
  QProcessEnvironment other = UserEnvironment();
  other.insert("VELMIRA_HOME", QString::fromStdString(root_.Path() + "other/"));
  const Outcome elsewhere = RunCaptured({"SMST", "[SMS:+4401]", "elsewhere"}, other, program);
  EXPECT_EQ(elsewhere.exitCode, 2) << elsewhere.err;
  EXPECT_TRUE(SendRequests().empty());
  EXPECT_EQ(root_.Read("other/Messages.DB").find("queued at home"), std::string::npos);
  EXPECT_EQ(root_.Read("other/Services.DB"), root_.Read("home/.local/share/velmira-shipped/Services.DB"));

  // The default folder sends its own message, once.
  const Outcome home = RunCaptured({"SMST", "[SMS:+4402]", "from home"}, UserEnvironment(), program);
  EXPECT_EQ(home.exitCode, 0) << home.err;
  const auto sends = SendRequests();
  ASSERT_EQ(sends.size(), 2u);
  EXPECT_NE(sends[0].find("queued%20at%20home"), std::string::npos) << sends[0];

  // The installed window finds its icon.
  QProcessEnvironment window = UserEnvironment();
  window.insert("VELMIRA_QUIT_AFTER_PAINT", "1");
  const Outcome shown = RunCaptured({}, window, program);
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  const std::string log = root_.Read("home/.local/share/velmira/SESSION.LOG");
  EXPECT_NE(log.find("Application terminated"), std::string::npos) << log;
  EXPECT_EQ(log.find("icon cannot be loaded"), std::string::npos) << log;

  // The shipped folder itself is no data folder.
  QProcessEnvironment shipped = UserEnvironment();
  shipped.insert("VELMIRA_HOME", QString::fromStdString(Prefix() + "/share/velmira-shipped"));
  const Outcome refused = RunCaptured({"SMST", "[SMS:+4403]", "x"}, shipped, program);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("it is the program's shipped folder"), std::string::npos) << refused.err;
  EXPECT_FALSE(platform::PathExists(Prefix() + "/share/velmira-shipped/SESSION.LOG"));

  // The README's uninstall: every installed file goes, the data folder stays.
  std::string removed;
  EXPECT_EQ(testsupport::RunProgram({"/usr/bin/xargs", "-d", "\n", "rm", "-f"}, manifest, &removed), 0) << removed;
  std::string left;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Prefix()))
    if (!entry.is_directory() && entry.path().string().rfind(DataFolder(), 0) != 0) left += entry.path().string() + " ";
  EXPECT_EQ(left, "");
  EXPECT_EQ(root_.Read("home/.local/share/velmira/Services.DB"), services);
}

// A program copied away from its shipped files says so once, speaks the
// built-in English and writes nothing that would later hide the shipped files.
TEST_F(InstallTest, AProgramWithoutItsShippedFilesSaysSoAndWritesNoStandIns) {
  ASSERT_TRUE(platform::MakeDirectories(root_.Path() + "bin", 0700));
  const std::string copy = root_.Path() + "bin/velmira";
  std::filesystem::copy_file(Program(), copy);
  std::filesystem::remove(dir_->File("language.csv"));  // a home the copy started first
  const Outcome o = RunCaptured({"SMST", "Bob", "hi"}, Environment(), copy);
  EXPECT_EQ(o.exitCode, 255);
  const std::string missing = "velmira: The program's shipped files are missing from " + root_.Path() + "bin/";
  EXPECT_EQ(o.err.find(missing), 0u) << o.err;
  EXPECT_EQ(o.err.find(missing, 1), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("\nvelmira: not sent: Recipient not found in the address book: Bob (write a number as "
                       "[SMS:+4412345]); see "),
            std::string::npos)
      << o.err;
  EXPECT_NE(Log().find("The program's shipped files are missing"), std::string::npos) << Log();

  // The window too: it opens, and quits after its first paint.
  QProcessEnvironment env = Environment();
  env.insert("VELMIRA_QUIT_AFTER_PAINT", "1");
  const Outcome window = RunCaptured({}, env, copy);
  EXPECT_EQ(window.exitCode, 0) << window.err;
  for (const char* standIn : {"language.csv", "Skins.DB", "operators.db"})
    EXPECT_FALSE(platform::PathExists(dir_->File(standIn))) << standIn;

  // The installed program then finds nothing in the way of its shipped files.
  const Outcome sound = RunCaptured({"SMST", "Bob", "hi"}, Environment());
  EXPECT_EQ(sound.err.find("shipped files"), std::string::npos) << sound.err;
  std::string shipped;
  ASSERT_TRUE(platform::ReadWholeFile(testsupport::SourceDir() + "/data/Skins.DB", shipped));
  EXPECT_EQ(dir_->Read("Skins.DB"), shipped);
}

// A start killed while it copied a shipped file left its temporary copy; the
// next start removes it once it is clearly stale, and leaves a fresh one
// (another start may be copying now).
TEST_F(InstallTest, AStaleTemporaryCopyOfAShippedFileIsRemoved) {
  dir_->Write("skin_graphite.png.tmpAb12Cd", "half");
  dir_->Write("skin_pebble.png.tmpEf34Gh", "being copied");
  const struct timeval old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimes(dir_->File("skin_graphite.png.tmpAb12Cd").c_str(), old), 0);
  const Outcome o = RunCaptured({"SMST", "[SMS:+1]", "hi"}, Environment());
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_FALSE(platform::PathExists(dir_->File("skin_graphite.png.tmpAb12Cd")));
  EXPECT_TRUE(platform::PathExists(dir_->File("skin_pebble.png.tmpEf34Gh")));
}

}  // namespace
