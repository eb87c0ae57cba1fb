// Where the data lives, and the shipped files a home gets on every start.
#include "common/application_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/file_util.h"
#include "tests/support/test_support.h"

namespace {

TEST(ApplicationDir, ShippedFilesComeFromTheSiblingShareFolder) {
  EXPECT_EQ(ShippedDataDir("/opt/v/bin"), "/opt/v/bin/../share/velmira-shipped/");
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
  // Only the files the program ships, by name: never another file of the
  // folder (a user's database that an install put there).
  shipped.Write("Messages.DB", "[Index]\r\n");
  ASSERT_TRUE(PrepareApplicationDir(home, shipped.Path(), error)) << error;
  EXPECT_EQ(base.Read("a/b/velmira/language.csv"), "Key;English;Mine\r\n");
  EXPECT_EQ(base.Read("a/b/velmira/operators.db"), "Alpha:23415\r\n");
  EXPECT_FALSE(platform::PathExists(home + "Messages.DB"));

  // The shipped folder, or one inside it, is no data folder.
  for (const std::string& inside : {shipped.Path(), shipped.Path() + "sub/"}) {
    EXPECT_FALSE(PrepareApplicationDir(inside, shipped.Path(), error)) << inside;
    EXPECT_NE(error.find("it is the program's shipped folder"), std::string::npos) << error;
  }
  EXPECT_FALSE(platform::PathExists(shipped.Path() + "sub"));

  // A missing shipped folder costs nothing; a home below a file cannot be made.
  EXPECT_TRUE(PrepareApplicationDir(home, base.Path() + "none/", error)) << error;
  EXPECT_FALSE(PrepareApplicationDir(base.Path() + "a/b/velmira/language.csv/home/", shipped.Path(), error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(PrepareApplicationDir("", shipped.Path(), error));
}

// The list a start copies by name is the shipped folder's: a file added to
// data/ without it would never reach a data folder.
TEST(ApplicationDir, TheShippedListNamesEveryShippedFile) {
  const std::string data = testsupport::SourceDir() + "/data/";
  std::vector<std::string> inData;
  for (const platform::FolderFile& file : platform::RegularFilesIn(data)) inData.push_back(file.name);
  std::vector<std::string> listed = ShippedDataFiles();
  std::sort(inData.begin(), inData.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, inData);
  EXPECT_EQ(ShippedFolderProblem(data), "");
  EXPECT_NE(ShippedFolderProblem(data + "html/").find("missing from " + data + "html/ (language.csv, "),
            std::string::npos);
}

TEST(ApplicationDir, TheRunKeepsTheFolderItsPathLedToAtTheStart) {
  testsupport::TempDir shipped(false), base(false);
  shipped.Write("language.csv", "Key;English\r\n");
  const std::string real = std::filesystem::canonical(base.Path()).string() + "/real/";
  ASSERT_EQ(::mkdir(real.c_str(), 0700), 0);
  ASSERT_EQ(::symlink(real.c_str(), base.File("link").c_str()), 0);
  std::string dir, error;
  ASSERT_TRUE(SetUpApplicationDir(base.File("link") + "/velmira/", shipped.Path(), dir, error)) << error;
  EXPECT_EQ(dir, real + "velmira/");
  EXPECT_EQ(base.Read("real/velmira/language.csv"), "Key;English\r\n");

  // A folder on the way that everyone may change: refused before anything
  // is made in it.
  ASSERT_EQ(::mkdir(base.File("open").c_str(), 0700), 0);
  ASSERT_EQ(::chmod(base.File("open").c_str(), 0777), 0);
  EXPECT_FALSE(SetUpApplicationDir(base.File("open/velmira/"), shipped.Path(), dir, error));
  EXPECT_NE(error.find("open\" may be changed by every user (mode 0777)"), std::string::npos) << error;
  EXPECT_EQ(dir, "");
  EXPECT_FALSE(std::filesystem::exists(base.File("open/velmira")));
  EXPECT_FALSE(SetUpApplicationDir("", shipped.Path(), dir, error));
  EXPECT_EQ(error, "no home folder is known (set VELMIRA_HOME or HOME)");
}

}  // namespace
