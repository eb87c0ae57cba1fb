// File helpers: signature, reading, atomic replace, append and copy, folders
// and new files, path texts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/file_util.h"
#include "tests/support/test_support.h"

using namespace platform;

namespace {
// Includes the setuid, setgid and sticky bits (07777). A failed stat gives 0, so a missing file
// never matches an expected mode.
unsigned ModeOf(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}
}  // namespace

TEST(FileUtil, SignatureSeesEveryChange) {
  testsupport::TempDir dir;
  const std::string path = dir.File("f");
  // A missing file has a signature marked as not existing, an age of -1 and a size of 0.
  EXPECT_FALSE(GetFileSignature(path).exists);
  EXPECT_EQ(FileAge(path), -1);
  EXPECT_EQ(FileSizeOf(path), 0);
  EXPECT_FALSE(FileExists(""));
  // FileExists is true only for regular files, so an empty path and a folder are both false.
  EXPECT_FALSE(FileExists(dir.Path()));  // a folder is no file

  dir.Write("f", "abc");
  FileSignature first = GetFileSignature(path);
  EXPECT_TRUE(first.exists);
  EXPECT_EQ(FileSizeOf(path), 3);
  EXPECT_GT(FileAge(path), 0);
  EXPECT_EQ(GetFileSignature(path), first);

  // Same size, rewritten in place within the same second: still a new signature.
  dir.Write("f", "xyz");
  // "xyz" has the same size as "abc" and is probably written within the same second. The signature
  // must still differ, so size and whole-second time cannot be all it compares.
  EXPECT_NE(GetFileSignature(path), first);
}

TEST(FileUtil, ReplaceIsAtomicAndKeepsTheMode) {
  testsupport::TempDir dir;
  const std::string path = dir.File("f");
  // A new file gets mode 0600; an existing file's mode, here 0644, survives the replace. The
  // embedded NUL checks that the whole nine-byte content is written.
  ASSERT_TRUE(ReplaceFileAtomically(path, "one"));
  EXPECT_EQ(ModeOf(path), 0600u);
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  ASSERT_TRUE(ReplaceFileAtomically(path, std::string("two\0three", 9)));
  EXPECT_EQ(dir.Read("f"), std::string("two\0three", 9));
  EXPECT_EQ(ModeOf(path), 0644u);
  // Only "f" may remain as a regular file, so whatever temporary the replace used is gone
  // afterwards.
  size_t files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);  // no temporary file left
  // The replace fails when the target's folder does not exist.
  EXPECT_FALSE(ReplaceFileAtomically(dir.File("missing-folder/f"), "x"));
}

TEST(FileUtil, AppendCopyAndRemove) {
  testsupport::TempDir dir;
  ASSERT_TRUE(AppendToFile(dir.File("log"), "a\r\n"));
  ASSERT_TRUE(AppendToFile(dir.File("log"), "b\r\n"));
  EXPECT_EQ(dir.Read("log"), "a\r\nb\r\n");
  // A log created by appending gets mode 0600.
  EXPECT_EQ(ModeOf(dir.File("log")), 0600u);
  ASSERT_TRUE(TruncateAndWrite(dir.File("log"), "c\r\n"));
  EXPECT_EQ(dir.Read("log"), "c\r\n");

  dir.Write("to", "old");
  EXPECT_TRUE(CopyFileOverwrite(dir.File("log"), dir.File("to")));
  EXPECT_EQ(dir.Read("to"), "c\r\n");
  // A copy from a missing source fails and leaves the target's old content in place.
  EXPECT_FALSE(CopyFileOverwrite(dir.File("missing"), dir.File("to")));
  EXPECT_EQ(dir.Read("to"), "c\r\n");

  EXPECT_TRUE(RemoveFile(dir.File("to")));
  EXPECT_FALSE(FileExists(dir.File("to")));
  // The folder keeps its trailing slash, and a bare name gives "./".
  EXPECT_EQ(DirectoryOf("/a/b/c.ini"), "/a/b/");
  EXPECT_EQ(DirectoryOf("c.ini"), "./");
}

TEST(FileUtil, ReadOnlyIsNoWritePermissionForAnyone) {
  testsupport::TempDir dir;
  dir.Write("f", "x");
  // A file counts as read-only only when nobody has write permission, as with 0444. A missing file
  // is not read-only.
  EXPECT_FALSE(IsReadOnlyFile(dir.File("f")));
  ASSERT_EQ(::chmod(dir.File("f").c_str(), 0444), 0);
  EXPECT_TRUE(IsReadOnlyFile(dir.File("f")));
  EXPECT_FALSE(IsReadOnlyFile(dir.File("missing")));
  ASSERT_EQ(::symlink(dir.File("f").c_str(), dir.File("link").c_str()), 0);
  // By default FileSizeOf does not follow the link and reports 0. With Links::Follow it gives the
  // target's size, 1 byte for "x".
  EXPECT_EQ(FileSizeOf(dir.File("link")), 0);  // a program file is no link
  EXPECT_EQ(FileSizeOf(dir.File("link"), Links::Follow), 1);
}

TEST(FileUtil, FoldersAndNewFiles) {
  testsupport::TempDir dir;
  const std::string deep = dir.File("a/b/c/");
  EXPECT_FALSE(IsDirectory(deep));
  ASSERT_TRUE(MakeDirectories(deep));
  EXPECT_TRUE(IsWritableDirectory(deep));
  // Every missing level is made with mode 0700. A second call on an existing path succeeds, and a
  // path through a plain file fails.
  EXPECT_EQ(ModeOf(dir.File("a")), 0700u);
  EXPECT_TRUE(MakeDirectories(deep));  // already there
  dir.Write("plain", "x");
  EXPECT_FALSE(MakeDirectories(dir.File("plain/sub")));
  EXPECT_FALSE(IsDirectory(dir.File("plain")));

  std::string path;
  // Each call makes a new file that starts with the prefix and ends with the suffix, with mode
  // 0600. Two calls give different names, and a missing folder makes the call fail.
  ASSERT_TRUE(WriteNewFile(dir.File("get-"), ".htm", "<p>", &path));
  EXPECT_EQ(path.rfind(dir.File("get-"), 0), 0u);
  EXPECT_EQ(SuffixOf(path), "htm");
  EXPECT_EQ(ModeOf(path), 0600u);
  std::string second;
  ASSERT_TRUE(WriteNewFile(dir.File("get-"), ".htm", "<p>", &second));
  EXPECT_NE(second, path);
  EXPECT_FALSE(WriteNewFile(dir.File("missing/get-"), ".htm", "<p>", &path));

  ASSERT_EQ(::chmod(dir.File("plain").c_str(), 0755), 0);
  std::vector<std::string> names;
  // Names are relative to the folder and marked "*" when executable: "plain" at 0755 shows as
  // "plain*". Folder "a" is left out, and a missing folder gives an empty list.
  for (const FolderFile& f : RegularFilesIn(dir.Path())) names.push_back(f.name + (f.executable ? "*" : ""));
  std::vector<std::string> expected{"plain*", path.substr(dir.Path().size()), second.substr(dir.Path().size())};
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);  // folders are no files
  EXPECT_TRUE(RegularFilesIn(dir.File("missing")).empty());

  // The lock file is created with mode 0600, and its descriptor is returned open for the caller to
  // close.
  const int fd = OpenLockFile(dir.File("x.lock"));
  EXPECT_GE(fd, 0);
  EXPECT_EQ(ModeOf(dir.File("x.lock")), 0600u);
  ::close(fd);
}

TEST(FileUtil, PathTexts) {
  struct Case {
    std::string path, suffix;
  };
  // The suffix is the text after the last dot of the final component, case kept: "photo.tar.GIF"
  // gives "GIF". A dot only in a folder name, or at the very end, gives "".
  for (const Case& c : {Case{"/a/b/c.ini", "ini"}, Case{"photo.tar.GIF", "GIF"}, Case{"/a.b/c", ""},
                        Case{"note.", ""}, Case{"", ""}})
    EXPECT_EQ(SuffixOf(c.path), c.suffix) << c.path;

  struct Absolute {
    std::string path, absolute;
  };
  // Paths are normalised by text: "." and doubled slashes are dropped, ".." removes the part
  // before it, and ".." at the root stays at "/".
  for (const Absolute& c : {Absolute{"/a/./b//c", "/a/b/c"}, Absolute{"/a/b/../c", "/a/c"},
                            Absolute{"/../a", "/a"}, Absolute{"/", "/"}})
    EXPECT_EQ(AbsolutePath(c.path), c.absolute) << c.path;
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  // A relative path is resolved against the working folder. Both sides go through AbsolutePath, so
  // the form getcwd returns does not matter.
  EXPECT_EQ(AbsolutePath("x/../y.txt"), AbsolutePath(std::string(cwd) + "/y.txt"));
}
