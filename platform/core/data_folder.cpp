/*
 * Finds the program's data folder from environment variables or the home folder, and resolves a
 * named folder into an absolute path that contains no links. ResolveDataFolder checks the root
 * first, then walks a queue of path parts. A link owned by a user TrustedOwner accepts has its
 * target's parts put at the front of the queue, a folder must pass FolderOnTheWayProblem, and '..'
 * trims the text reached so far. From the first missing part on, parts are appended without
 * checks. The first problem found ends the walk with its reason.
 */
#include "platform/core/data_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/core/ownership.h"

namespace platform {

namespace {

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string UserHome() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  // Falls back to the password database entry of the real user when HOME is unset or empty.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "";
}

// The parts of a path between its '/'s, without empty ones and ".".
std::deque<std::string> PartsOf(const std::string& path) {
  std::deque<std::string> parts;
  size_t start = 0;
  // The <= bound lets the text after the last '/' count as a part: "a//./b" gives "a" and "b".
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(start, slash - start);
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
    start = slash + 1;
  }
  return parts;
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string ErrnoReason(const std::string& path, const char* doing, int error) {
  return Quoted(path) + " " + doing + ": " + std::strerror(error);
}

// "" when no one but this user and root can change the folder at path (st
// its lstat) or replace what it holds; else why.
std::string FolderOnTheWayProblem(const std::string& path, const struct stat& st) {
  if (!TrustedOwner(st.st_uid))
    return Quoted(path) + " belongs to another user (uid " + std::to_string(st.st_uid) + ")";
  if (!S_ISDIR(st.st_mode)) return Quoted(path) + " is not a folder";
  // In a sticky folder others may add entries but not replace this user's.
  if (OthersMayWrite(st) && !(st.st_mode & S_ISVTX)) return OthersMayWriteReason(path, st);
  return "";
}

}  // namespace

std::string ResolveDataFolder(const std::string& dir, std::string& resolved) {
  resolved.clear();
  if (dir.empty()) return "no folder is named";
  std::string absolute = dir;
  if (absolute[0] != '/') {
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) return ErrnoReason(dir, "cannot be found from the working folder", errno);
    absolute = std::string(cwd) + "/" + dir;
  }
  struct stat st{};
  // The loop below checks only the parts under the root, so the root itself is examined here.
  if (::lstat("/", &st) != 0) return ErrnoReason("/", "cannot be examined", errno);
  if (std::string problem = FolderOnTheWayProblem("/", st); !problem.empty()) return problem;

  std::deque<std::string> pending = PartsOf(absolute);
  std::string current = "/";  // the folder reached so far, no link in it
  bool missing = false;       // a part is missing: the rest is made later
  int linksFollowed = 0;
  while (!pending.empty()) {
    const std::string part = pending.front();
    pending.pop_front();
    if (part == "..") {
      // '..' trims the text reached so far and follows no link: "/home/u/" becomes "/home/", and
      // "/" stays "/".
      if (current.size() > 1) current.erase(current.find_last_of('/', current.size() - 2) + 1);
      continue;
    }
    const std::string path = current + part;
    // After the first missing part, no further lstat is made, so st still holds an earlier result;
    // the !missing guards below keep that result unused.
    if (!missing && ::lstat(path.c_str(), &st) != 0) {
      if (errno != ENOENT) return ErrnoReason(path, "cannot be examined", errno);
      missing = true;
    }
    if (!missing && S_ISLNK(st.st_mode)) {
      // Its owner could point it elsewhere at any moment.
      if (!TrustedOwner(st.st_uid))
        return Quoted(path) + " is a link that belongs to another user (uid " + std::to_string(st.st_uid) + ")";
      if (++linksFollowed > 40) return Quoted(path) + " leads through too many links";
      std::string target(PATH_MAX, '\0');
      const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
      if (length <= 0) return ErrnoReason(path, "cannot be read as a link", errno);
      // readlink neither ends the text nor reports that it cut it short, so a target that fills
      // the whole buffer is taken as too long.
      if (length >= static_cast<ssize_t>(target.size())) return Quoted(path) + " leads to a path too long";
      target.resize(static_cast<size_t>(length));
      std::deque<std::string> parts = PartsOf(target);
      // The target's parts are walked before the remaining ones. For a link "/data/x" that leads
      // to "../y" with "z" still pending, the queue becomes "..", "y", "z", and current stays
      // "/data/".
      pending.insert(pending.begin(), parts.begin(), parts.end());
      if (target[0] == '/') current = "/";
      continue;
    }
    if (!missing) {
      if (std::string problem = FolderOnTheWayProblem(path, st); !problem.empty()) return problem;
    }
    // current always ends in '/', so the next part is appended directly and resolved gets its
    // trailing '/'.
    current = path + "/";
  }
  resolved = current;
  return "";
}

std::string ProgramDataFolder() {
  // The program's own variable wins over XDG_DATA_HOME, which wins over the home folder; each
  // value is used as given, with only a '/' added.
  if (const std::string home = Env("VELMIRA_HOME"); !home.empty()) return WithSlash(home);
  if (const std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty()) return WithSlash(xdg) + "velmira/";
  const std::string home = UserHome();
  return home.empty() ? std::string() : WithSlash(home) + ".local/share/velmira/";
}

}  // namespace platform
