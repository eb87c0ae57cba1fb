// Where the data lives, and the shipped files a home gets on every start.
#include "common/application_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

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
