// What a home may hold besides regular files: links, FIFOs, folders and
// devices in place of a store, a log or a lock; read-only stores;
// temporaries of a writer that died; a folder that others can change.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>

#include "platform/core/file_lock.h"
#include "platform/core/file_util.h"
#include "platform/core/log_file.h"
#include "platform/core/profile_file.h"
#include "tests/support/test_support.h"

using namespace platform;

namespace {

// A kind of file planted under a program file's name.
struct Planted {
  const char* kind;
  // Plants the kind of file under the given name in the folder. An ASSERT inside the lambda only
  // returns from the lambda, so the test goes on.
  std::function<void(const testsupport::TempDir&, const std::string& name)> make;
  const char* reason;  // what the refusal says
};

// The link to a file with its own profile lines shows whether those lines get read or overwritten.
// /dev/zero is a source with no end, and the dangling link shows whether a write would create its
// target.
const Planted kPlanted[] = {
    {"link to a file",
     [](const testsupport::TempDir& d, const std::string& n) {
       d.Write("other", "[Other]\r\nsecret=1\r\n");
       ASSERT_EQ(::symlink(d.File("other").c_str(), d.File(n).c_str()), 0);
     },
     "is a link"},
    {"link to /dev/zero",
     [](const testsupport::TempDir& d, const std::string& n) {
       ASSERT_EQ(::symlink("/dev/zero", d.File(n).c_str()), 0);
     },
     "is a link"},
    {"dangling link",
     [](const testsupport::TempDir& d, const std::string& n) {
       ASSERT_EQ(::symlink(d.File("target-not-there").c_str(), d.File(n).c_str()), 0);
     },
     "is a link"},
    {"FIFO", [](const testsupport::TempDir& d, const std::string& n) { ASSERT_EQ(::mkfifo(d.File(n).c_str(), 0600), 0); },
     "is a FIFO"},
    {"folder", [](const testsupport::TempDir& d, const std::string& n) { ASSERT_EQ(::mkdir(d.File(n).c_str(), 0700), 0); },
     "is a directory"},
};

// Each kind gets a fresh folder and is planted under the store's name.
TEST(SpecialFiles, ProgramFilesRefuseLinksFifosAndFoldersWithoutBlocking) {
  for (const Planted& p : kPlanted) {
    SCOPED_TRACE(p.kind);
    testsupport::TempDir dir(false);
    p.make(dir, "Messages.DB");
    const std::string path = dir.File("Messages.DB");

    std::string bytes;
    // With Links::Refuse the read is refused, and LastFileError holds both the path and the reason
    // given in the table.
    EXPECT_EQ(ReadRegularFile(path, bytes, Links::Refuse), ReadResult::Refused);
    EXPECT_NE(LastFileError().find(p.reason), std::string::npos) << LastFileError();
    EXPECT_NE(LastFileError().find(path), std::string::npos) << LastFileError();
    EXPECT_FALSE(ReadWholeFile(path, bytes));

    // Neither an append nor a replace writes through it or over it.
    EXPECT_FALSE(AppendToFile(path, "line\r\n"));
    EXPECT_FALSE(TruncateAndWrite(path, "line\r\n"));
    EXPECT_FALSE(ReplaceFileAtomically(path, "[New]\r\n"));
    // The dangling link's target must still be missing and the linked file unchanged, so no write
    // went through the link.
    EXPECT_FALSE(PathExists(dir.File("target-not-there")));
    if (PathExists(dir.File("other"))) {
      EXPECT_EQ(dir.Read("other"), "[Other]\r\nsecret=1\r\n");
    }

    // A profile edit neither blocks nor takes the other file's lines in.
    ProfileFile file(path);
    // A profile read gives null and a write fails, instead of blocking on a FIFO or /dev/zero.
    EXPECT_EQ(file.ReadOrNull(), nullptr);
    EXPECT_FALSE(file.WriteString("S", "k", std::string("v")));

    // A lock of that name is no lock, and is not made through a link.
    EXPECT_EQ(OpenLockFile(path), -1);
    FileLock lock(dir.File("Messages"));  // "Messages.lock" is not planted
    EXPECT_TRUE(lock.Held());
  }
}

TEST(SpecialFiles, ALockOrLogThatIsALinkCreatesAndChangesNothing) {
  testsupport::TempDir dir(false);
  dir.Write("victim", "keep me\n");
  ASSERT_EQ(::symlink(dir.File("victim").c_str(), dir.File("SESSION.LOG").c_str()), 0);
  ASSERT_EQ(::symlink(dir.File("created").c_str(), dir.File("Messages.DB.lock").c_str()), 0);

  // The victim keeps its content, so neither the append nor a restart of the over-long log went
  // through the link.
  EXPECT_FALSE(AppendLogLine(dir.File("SESSION.LOG"), "a line", 10));  // also above the restart size
  EXPECT_EQ(dir.Read("victim"), "keep me\n");
  // The lock name for "Messages.DB" is the link planted above; the lock is not held and the link's
  // target is not created.
  FileLock lock(dir.File("Messages.DB"));
  EXPECT_FALSE(lock.Held());
  EXPECT_FALSE(PathExists(dir.File("created")));
}

// With Links::Follow a link to a regular file is read normally, but a device is refused.
// RegularFileProblem is empty for an acceptable file and names the problem otherwise.
TEST(SpecialFiles, AFileTheUserNamesMayBeALinkButNoDevice) {
  testsupport::TempDir dir(false);
  dir.Write("text.txt", "hello");
  ASSERT_EQ(::symlink(dir.File("text.txt").c_str(), dir.File("link.txt").c_str()), 0);
  std::string bytes;
  EXPECT_EQ(ReadRegularFile(dir.File("link.txt"), bytes, Links::Follow), ReadResult::Ok);
  EXPECT_EQ(bytes, "hello");
  // /dev/zero is refused before reading, so the call cannot run on forever.
  EXPECT_EQ(ReadRegularFile("/dev/zero", bytes, Links::Follow), ReadResult::Refused);
  EXPECT_NE(LastFileError().find("is a device"), std::string::npos) << LastFileError();
  EXPECT_EQ(ReadRegularFile(dir.File("none.txt"), bytes, Links::Follow), ReadResult::Missing);
  EXPECT_NE(RegularFileProblem(dir.File("none.txt"), Links::Follow).find("does not exist"), std::string::npos);
  EXPECT_NE(RegularFileProblem(dir.Path(), Links::Follow).find("is a directory"), std::string::npos);
  EXPECT_EQ(RegularFileProblem(dir.File("link.txt"), Links::Follow), "");
}

TEST(SpecialFiles, AReadStopsOneByteBeyondItsCap) {
  testsupport::TempDir dir(false);
  dir.Write("f", std::string(100, 'x'));
  std::string bytes;
  // A cap equal to the file's size is accepted, here 100 bytes.
  EXPECT_EQ(ReadRegularFile(dir.File("f"), bytes, Links::Refuse, 100), ReadResult::Ok);
  EXPECT_EQ(bytes.size(), 100u);
  // A cap one byte short gives TooLarge and leaves bytes empty, not a partial content.
  EXPECT_EQ(ReadRegularFile(dir.File("f"), bytes, Links::Refuse, 99), ReadResult::TooLarge);
  EXPECT_TRUE(bytes.empty());
  // A sparse file of a gigabyte is refused after reading a few bytes.
  const int fd = ::open(dir.File("big").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, 1LL << 30), 0);
  ::close(fd);
  EXPECT_EQ(ReadRegularFile(dir.File("big"), bytes, Links::Refuse, 1000), ReadResult::TooLarge);
}

// A store at mode 0444 is neither replaced nor edited: the signature and the content stay as they
// were.
TEST(SpecialFiles, AStoreTheUserMadeReadOnlyIsNotReplaced) {
  testsupport::TempDir dir(false);
  dir.Write("Messages.DB", "[Index]\r\n");
  ASSERT_EQ(::chmod(dir.File("Messages.DB").c_str(), 0444), 0);
  const FileSignature before = GetFileSignature(dir.File("Messages.DB"));
  EXPECT_FALSE(ReplaceFileAtomically(dir.File("Messages.DB"), "[Index]\r\nnew=#\r\n"));
  // The failure text names the read-only state.
  EXPECT_NE(LastFileError().find("is read-only"), std::string::npos) << LastFileError();
  EXPECT_FALSE(ProfileFile(dir.File("Messages.DB")).WriteString("Index", "k", std::string("#")));
  EXPECT_EQ(GetFileSignature(dir.File("Messages.DB")), before);
  EXPECT_EQ(dir.Read("Messages.DB"), "[Index]\r\n");
}

// Only the store's own temporaries older than a minute are swept. The rows below keep an hour-old
// temporary of the store, one five seconds old, an odd name and another store's file apart.
TEST(SpecialFiles, TemporariesOfAKilledWriterGoOnceAMinuteOld) {
  testsupport::TempDir dir(false);
  const std::string store = dir.File("Messages.DB");
  struct Entry {
    const char* name;
    int ageSeconds;
    bool stays;
  } entries[] = {
      {"Messages.DB.tmpA1b2C3", 3600, false},  // a killed writer's copy
      {"Messages.DB.tmpX9y8Z7", 5, true},      // maybe a writer at work now
      {"Messages.DB.tmpTOOLONG", 3600, true},  // not a temporary of ours
      {"Address.DB.tmpA1b2C3", 3600, true},    // another file's: its own lock covers it
  };
  for (const Entry& e : entries) {
    dir.Write(e.name, "personal data");
    // Sets both access and change time to now minus the entry's age; flags 0 follows links, and
    // these are regular files.
    const struct timespec times[2] = {{::time(nullptr) - e.ageSeconds, 0}, {::time(nullptr) - e.ageSeconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.File(e.name).c_str(), times, 0), 0);
  }
  // The first edit of the store in a process sweeps under the store's lock.
  ASSERT_TRUE(ProfileFile(store).WriteString("Index", "k", std::string("#")));
  // Only "Messages.DB.tmpA1b2C3" is expected to be gone.
  for (const Entry& e : entries) EXPECT_EQ(PathExists(dir.File(e.name)), e.stays) << e.name;
}

// A folder at 0700 has no problem; at 0777 every user may change it; a missing path is reported as
// not existing.
TEST(SpecialFiles, AHomeOthersCanChangeIsRefused) {
  testsupport::TempDir dir(false);
  EXPECT_EQ(PrivateFolderProblem(dir.Path()), "");
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
  EXPECT_NE(PrivateFolderProblem(dir.Path()).find("may be changed by every user"), std::string::npos);
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0700), 0);
  EXPECT_NE(PrivateFolderProblem(dir.File("none")).find("does not exist"), std::string::npos);
  // The checks above run as any user; giving the folder away below needs root.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user or group";
  ASSERT_EQ(::chown(dir.Path().c_str(), 12345, 12345), 0);
  EXPECT_NE(PrivateFolderProblem(dir.Path()).find("belongs to another user"), std::string::npos);
  // A group that others share: its members could plant files.
  ASSERT_EQ(::chown(dir.Path().c_str(), 0, 12345), 0);
  // The message shows the mode in octal without a leading zero: 03770 appears as "3770". Group
  // write is refused even with setgid, 01777 counts as every user despite the sticky bit, and 0750
  // passes because the group may only read.
  struct Case {
    unsigned mode;
    const char* problem;  // "" for none
  } cases[] = {
      {0770, "\" may be changed by the other users of its group (mode 0770)"},
      {0775, "\" may be changed by the other users of its group (mode 0775)"},
      {03770, "\" may be changed by the other users of its group (mode 3770)"},
      {01777, "\" may be changed by every user (mode 1777)"},
      {0750, ""},
      {0700, ""},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(::chmod(dir.Path().c_str(), c.mode), 0);
    const std::string problem = PrivateFolderProblem(dir.Path());
    if (*c.problem) {
      // The expected text is the quoted folder path followed by the case's problem.
      EXPECT_EQ(problem, "\"" + dir.Path() + c.problem) << std::oct << c.mode;
    } else {
      EXPECT_EQ(problem, "") << std::oct << c.mode;
    }
  }
  // Gives the folder back to user and group 0 before the test's folder is removed.
  ASSERT_EQ(::chown(dir.Path().c_str(), 0, 0), 0);
}

// A store, a log and a lock name all owned by uid 12345: none of them is read, written, appended
// to or locked.
TEST(SpecialFiles, AProgramFileAnotherUserOwnsIsNotUsed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  testsupport::TempDir dir(false);
  for (const char* name : {"System.DB", "SESSION.LOG", "Messages.DB.lock"}) {
    dir.Write(name, "[SYSTEM]\r\nSMSCentral=planted\r\n");
    ASSERT_EQ(::chown(dir.File(name).c_str(), 12345, 12345), 0);
  }
  const std::string store = dir.File("System.DB");
  std::string bytes;
  // The refusal text quotes the path and gives the owner's uid.
  EXPECT_EQ(ReadRegularFile(store, bytes, Links::Refuse), ReadResult::Refused);
  EXPECT_EQ(LastFileError(), "\"" + store + "\" belongs to another user (uid 12345)");
  EXPECT_EQ(ProfileFile(store).ReadOrNull(), nullptr);
  EXPECT_FALSE(ProfileFile(store).WriteString("SYSTEM", "SMSCentral", std::string("mine")));
  EXPECT_FALSE(AppendLogLine(dir.File("SESSION.LOG"), "a line", 1 << 20));
  EXPECT_FALSE(FileLock(dir.File("Messages.DB")).Held());
  // Given back, the file is used again; a file the user names may be anyone's.
  ASSERT_EQ(::chown(dir.File("SESSION.LOG").c_str(), 0, 0), 0);
  EXPECT_TRUE(AppendLogLine(dir.File("SESSION.LOG"), "a line", 1 << 20));
  EXPECT_EQ(ReadRegularFile(store, bytes, Links::Follow), ReadResult::Ok);
}

}  // namespace
