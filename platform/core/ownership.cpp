#include "platform/core/ownership.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// The group is this user's private group: the user's primary group, named
// after the user, with no other member listed. Such a group is made for one
// user; only the administrator could add someone to it.
bool PrivateGroupOfThisUser(gid_t gid) {
  std::vector<char> buffer(16384);
  passwd pw{};
  passwd* user = nullptr;
  if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &user) != 0 || !user) return false;
  if (user->pw_gid != gid) return false;
  const std::string name = user->pw_name;
  std::vector<char> groupBuffer(65536);
  group gr{};
  group* found = nullptr;
  if (::getgrgid_r(gid, &gr, groupBuffer.data(), groupBuffer.size(), &found) != 0 || !found) return false;
  if (name != found->gr_name) return false;
  for (char** member = found->gr_mem; member && *member; ++member)
    if (name != *member) return false;
  return true;
}

}  // namespace

bool TrustedOwner(uid_t owner) { return owner == ::geteuid() || owner == 0; }

bool OthersMayWrite(const struct stat& st) {
  if (st.st_mode & S_IWOTH) return true;
  return (st.st_mode & S_IWGRP) && !PrivateGroupOfThisUser(st.st_gid);
}

std::string OthersMayWriteReason(const std::string& dir, const struct stat& st) {
  char octal[8];
  std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  const char* who = (st.st_mode & S_IWOTH) ? "every user" : "the other users of its group";
  return "\"" + dir + "\" may be changed by " + who + " (mode " + octal + ")";
}

}  // namespace platform
