// The data folder is found once, through its links, and refused when anyone
// but the user (and root) could change which folder its path leads to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/data_folder.h"
#include "tests/support/test_support.h"

namespace {

struct Case {
  std::string dir;       // as named, below the test's folder
  std::string resolved;  // below the test's folder; "" when refused
  std::string problem;   // what follows the quoted part's path; "" when accepted
  std::string part;      // the part the problem names, below the test's folder
};

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own folder as the system names it (TMPDIR may lead through a link).
    base_ = std::filesystem::canonical(temp_.Path()).string() + "/";
    ASSERT_EQ(::mkdir(Path("real").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("real", Path("link").c_str()), 0);
    ASSERT_EQ(::symlink(Path("real").c_str(), Path("absolute").c_str()), 0);
    ASSERT_EQ(::symlink("link", Path("chain").c_str()), 0);
    ASSERT_EQ(::symlink("loop", Path("loop").c_str()), 0);
    temp_.Write("file", "x");
    ASSERT_EQ(::mkdir(Path("open").c_str(), 0700), 0);
    ASSERT_EQ(::chmod(Path("open").c_str(), 0777), 0);
    ASSERT_EQ(::mkdir(Path("sticky").c_str(), 0700), 0);
    ASSERT_EQ(::chmod(Path("sticky").c_str(), 01777), 0);
    ASSERT_EQ(::mkdir(Path("sticky/mine").c_str(), 0700), 0);
  }
  std::string Path(const std::string& below) const { return base_ + below; }
  void Check(const Case& c, const std::string& named) {
    std::string resolved = "left over";
    const std::string problem = platform::ResolveDataFolder(named, resolved);
    if (c.problem.empty()) {
      EXPECT_EQ(problem, "") << named;
      EXPECT_EQ(resolved, Path(c.resolved)) << named;
    } else {
      EXPECT_EQ(problem, "\"" + Path(c.part) + "\" " + c.problem) << named;
      EXPECT_EQ(resolved, "") << named;
    }
  }

  testsupport::TempDir temp_{false};
  std::string base_;
};

TEST_F(DataFolderTest, ThePathIsFollowedOnceThroughItsLinks) {
  const Case cases[] = {
      {"real", "real/", "", ""},
      {"link/", "real/", "", ""},
      {"absolute/", "real/", "", ""},
      {"chain", "real/", "", ""},
      {"link/../link/./", "real/", "", ""},
      {"real//../link", "real/", "", ""},
      // Parts not made yet are kept as written, below the folder the links lead to.
      {"link/a/b/", "real/a/b/", "", ""},
      {"new/../new/x", "new/x/", "", ""},
      // Others may add to a sticky folder, but not replace what the user has there.
      {"sticky/mine/", "sticky/mine/", "", ""},
      {"open/velmira/", "", "may be changed by every user (mode 0777)", "open"},
      {"file/velmira/", "", "is not a folder", "file"},
      {"loop/", "", "leads through too many links", "loop"},
  };
  for (const Case& c : cases) Check(c, Path(c.dir));

  // A relative path starts at the working folder.
  const std::filesystem::path working = std::filesystem::current_path();
  std::filesystem::current_path(base_);
  Check({"", "real/", "", ""}, "link");
  std::filesystem::current_path(working);

  std::string resolved;
  EXPECT_NE(platform::ResolveDataFolder("", resolved), "");
}

TEST_F(DataFolderTest, APartAnotherUserControlsIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give links and folders to other users";
  // A link of another user's (in a sticky folder its owner may replace it
  // at any moment), a folder of another user's, and a folder of a group
  // others share.
  ASSERT_EQ(::symlink(Path("real").c_str(), Path("sticky/theirs").c_str()), 0);
  ASSERT_EQ(::lchown(Path("sticky/theirs").c_str(), 12345, 12345), 0);
  ASSERT_EQ(::mkdir(Path("given").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(Path("given/velmira").c_str(), 0700), 0);
  ASSERT_EQ(::chown(Path("given").c_str(), 12345, 12345), 0);
  ASSERT_EQ(::mkdir(Path("shared").c_str(), 0700), 0);
  ASSERT_EQ(::chmod(Path("shared").c_str(), 0775), 0);
  ASSERT_EQ(::chown(Path("shared").c_str(), 0, 12345), 0);
  ASSERT_EQ(::symlink(Path("shared").c_str(), Path("to-shared").c_str()), 0);
  const Case cases[] = {
      {"sticky/theirs/", "", "is a link that belongs to another user (uid 12345)", "sticky/theirs"},
      {"given/velmira/", "", "belongs to another user (uid 12345)", "given"},
      {"given/", "", "belongs to another user (uid 12345)", "given"},
      {"shared/velmira/", "", "may be changed by the other users of its group (mode 0775)", "shared"},
      {"to-shared/velmira/", "", "may be changed by the other users of its group (mode 0775)", "shared"},
  };
  for (const Case& c : cases) Check(c, Path(c.dir));
  ASSERT_EQ(::chown(Path("given").c_str(), 0, 0), 0);  // so that the test's folder can go
}

}  // namespace
