// File helpers: signature, atomic replace, append and copy.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/core/file_util.h"
#include "tests/support/test_support.h"

using namespace platform;

namespace {
unsigned ModeOf(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}
}  // namespace

TEST(FileUtil, SignatureSeesEveryChange) {
  testsupport::TempDir dir;
  const std::string path = dir.File("f");
  EXPECT_FALSE(GetFileSignature(path).exists);
  EXPECT_EQ(FileAge(path), -1);
  EXPECT_EQ(FileSizeOf(path), 0);
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists(dir.Path()));  // a folder is no file

  dir.Write("f", "abc");
  FileSignature first = GetFileSignature(path);
  EXPECT_TRUE(first.exists);
  EXPECT_EQ(FileSizeOf(path), 3);
  EXPECT_GT(FileAge(path), 0);
  EXPECT_EQ(GetFileSignature(path), first);

  // Same size, rewritten in place within the same second: still a new signature.
  dir.Write("f", "xyz");
  EXPECT_NE(GetFileSignature(path), first);
}

TEST(FileUtil, ReplaceIsAtomicAndKeepsTheMode) {
  testsupport::TempDir dir;
  const std::string path = dir.File("f");
  ASSERT_TRUE(ReplaceFileAtomically(path, "one"));
  EXPECT_EQ(ModeOf(path), 0600u);
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  ASSERT_TRUE(ReplaceFileAtomically(path, std::string("two\0three", 9)));
  EXPECT_EQ(dir.Read("f"), std::string("two\0three", 9));
  EXPECT_EQ(ModeOf(path), 0644u);
  size_t files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);  // no temporary file left
  EXPECT_FALSE(ReplaceFileAtomically(dir.File("missing-folder/f"), "x"));
}

TEST(FileUtil, AppendCopyAndRemove) {
  testsupport::TempDir dir;
  ASSERT_TRUE(AppendToFile(dir.File("log"), "a\r\n"));
  ASSERT_TRUE(AppendToFile(dir.File("log"), "b\r\n"));
  EXPECT_EQ(dir.Read("log"), "a\r\nb\r\n");
  EXPECT_EQ(ModeOf(dir.File("log")), 0600u);
  ASSERT_TRUE(TruncateAndWrite(dir.File("log"), "c\r\n"));
  EXPECT_EQ(dir.Read("log"), "c\r\n");

  dir.Write("to", "old");
  EXPECT_TRUE(CopyFileOverwrite(dir.File("log"), dir.File("to")));
  EXPECT_EQ(dir.Read("to"), "c\r\n");
  EXPECT_FALSE(CopyFileOverwrite(dir.File("missing"), dir.File("to")));
  EXPECT_EQ(dir.Read("to"), "c\r\n");

  EXPECT_TRUE(RemoveFile(dir.File("to")));
  EXPECT_FALSE(FileExists(dir.File("to")));
  EXPECT_EQ(DirectoryOf("/a/b/c.ini"), "/a/b/");
  EXPECT_EQ(DirectoryOf("c.ini"), "./");
}
