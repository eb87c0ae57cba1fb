// Where the data lives, and the shipped files a home gets on every start.
#include "common/application_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/test_support.h"

namespace {

// Sets or removes an environment variable for the life of the object.
class EnvSetting {
 public:
  EnvSetting(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~EnvSetting() {
    if (old_) setenv(name_, old_->c_str(), 1); else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ApplicationDir, ChosenFromTheEnvironmentNeverBesideTheProgram) {
  struct Case {
    const char* velmiraHome;
    const char* xdgDataHome;
    const char* home;
    std::string expected;
  } cases[] = {
      {"/data/v", "/xdg", "/home/u", "/data/v/"},
      {"/data/v/", nullptr, "/home/u", "/data/v/"},
      {"", "/xdg", "/home/u", "/xdg/velmira/"},
      {nullptr, "/xdg/", "/home/u", "/xdg/velmira/"},
      {nullptr, "", "/home/u", "/home/u/.local/share/velmira/"},
      {nullptr, nullptr, "/home/u/", "/home/u/.local/share/velmira/"},
  };
  for (const Case& c : cases) {
    EnvSetting velmira("VELMIRA_HOME", c.velmiraHome);
    EnvSetting xdg("XDG_DATA_HOME", c.xdgDataHome);
    EnvSetting home("HOME", c.home);
    EXPECT_EQ(ChooseApplicationDir(), c.expected) << c.expected;
  }
  EXPECT_EQ(ShippedDataDir("/opt/v/bin"), "/opt/v/bin/../share/velmira/");
}

TEST(ApplicationDir, EveryStartCopiesTheMissingShippedFilesAndKeepsTheUsers) {
  testsupport::TempDir shipped(false), base(false);
  shipped.Write("language.csv", "Key;English\r\n");
  shipped.Write("operators.db", "Alpha:23415\r\n");
  const std::string home = base.Path() + "a/b/velmira/";  // made, with its parents

  std::string error;
  ASSERT_TRUE(PrepareApplicationDir(home, shipped.Path(), error)) << error;
  struct stat st{};
  ASSERT_EQ(::stat(home.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(base.Read("a/b/velmira/language.csv"), "Key;English\r\n");

  // The user changes one file and deletes the other: the next start brings
  // back only the deleted one.
  base.Write("a/b/velmira/language.csv", "Key;English;Mine\r\n");
  std::remove((home + "operators.db").c_str());
  shipped.Write("new.txt", "n");
  ASSERT_TRUE(PrepareApplicationDir(home, shipped.Path(), error)) << error;
  EXPECT_EQ(base.Read("a/b/velmira/language.csv"), "Key;English;Mine\r\n");
  EXPECT_EQ(base.Read("a/b/velmira/operators.db"), "Alpha:23415\r\n");
  EXPECT_EQ(base.Read("a/b/velmira/new.txt"), "n");

  // A missing shipped folder costs nothing; a home below a file cannot be made.
  EXPECT_TRUE(PrepareApplicationDir(home, base.Path() + "none/", error)) << error;
  EXPECT_FALSE(PrepareApplicationDir(base.Path() + "a/b/velmira/language.csv/home/", shipped.Path(), error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(PrepareApplicationDir("", shipped.Path(), error));
}

}  // namespace
