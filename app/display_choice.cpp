/*
 * Decides, before Qt's application object exists, which platform plug-in can reach a display, so
 * that Qt never aborts on one it cannot reach. ChooseDisplay honours the entries named in
 * QT_QPA_PLATFORM; otherwise it tries X11 with a full xcb connection, then Wayland by finding its
 * plug-in and connecting to its socket. The result says whether a display is usable, which
 * platform to force and, on failure, why. A successful X probe stays open in heldProbe until
 * ReleaseDisplayProbe, which must run after the application object is made. PlatformOverride sets
 * QT_QPA_PLATFORM for its lifetime and then restores the earlier value, or unsets it.
 */
#include "app/display_choice.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QLibraryInfo>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// An unset variable and an empty one both give "", so callers treat the two alike.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// Keeps empty pieces: "a::b" on ':' gives "a", "", "b", and "" gives one empty piece, so element 0
// always exists.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// The probe's connection, kept until the application has its own: an X
// server that no client holds resets when its last client leaves (Xvfb
// does by default), and while it resets it refuses the connection Qt makes
// right after the probe.
xcb_connection_t* heldProbe = nullptr;

// A full connection, authorisation included, as Qt's xcb plug-in makes it.
bool X11Reachable() {
  if (Env("DISPLAY").empty()) return false;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool ok = connection && xcb_connection_has_error(connection) == 0;
  // Only the first successful probe is kept; any later or failed connection is closed here.
  if (ok && !heldProbe) {
    heldProbe = connection;
  } else if (connection) {
    xcb_disconnect(connection);
  }
  return ok;
}

bool WaylandPluginInstalled() {
  std::vector<std::string> folders;
  for (const std::string& path : Split(Env("QT_PLUGIN_PATH"), ':'))
    if (!path.empty()) folders.push_back(path);
  // Qt's built-in plug-in folder is searched after the QT_PLUGIN_PATH folders.
  folders.push_back(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString());
  // With the error_code overload, a folder that cannot be read counts as not having the file
  // instead of throwing.
  std::error_code error;
  for (const std::string& folder : folders) {
    for (const char* name : {"libqwayland-generic.so", "libqwayland-egl.so"})
      if (std::filesystem::exists(folder + "/platforms/" + name, error)) return true;
  }
  return false;
}

bool WaylandSocketReachable() {
  std::string path = Env("WAYLAND_DISPLAY");
  if (path.empty()) return false;
  // A relative name such as "wayland-0" becomes "$XDG_RUNTIME_DIR/wayland-0".
  if (path[0] != '/') {
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    if (runtime.empty()) return false;
    path = runtime + "/" + path;
  }
  sockaddr_un address{};
  // The path and its terminating NUL, copied below, must both fit in sun_path.
  if (path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // This only tests that a server accepts the connection; the socket is closed at once.
  const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

bool WaylandReachable() {
  return !Env("WAYLAND_DISPLAY").empty() && WaylandPluginInstalled() && WaylandSocketReachable();
}

std::string WhatWasTried() {
  std::string tried;
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const std::string value = Env(name);
    if (value.empty()) continue;
    tried += std::string(tried.empty() ? "" : ", ") + name + "=" + value;
  }
  // With only DISPLAY=:1 set this gives "DISPLAY=:1 cannot be reached".
  return tried.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set" : tried + " cannot be reached";
}

}  // namespace

DisplayChoice ChooseDisplay() {
  DisplayChoice choice;
  const std::string named = Env("QT_QPA_PLATFORM");
  if (!named.empty()) {
    // The user's list ("wayland;xcb", "xcb:option"): usable when one entry is.
    for (const std::string& entry : Split(named, ';')) {
      // Options after ':' are dropped: "xcb:option" is probed as "xcb".
      const std::string name = Split(entry, ':')[0];
      // Names starting with "wayland" (such as "wayland-egl") get the Wayland check, and any other
      // non-empty name is trusted unprobed; platform stays empty, so the user's setting is kept.
      const bool usable = name == "xcb"                    ? X11Reachable()
                          : name.rfind("wayland", 0) == 0 ? WaylandReachable()
                                                           : !name.empty();
      if (usable) {
        choice.usable = true;
        return choice;
      }
    }
  } else if (X11Reachable()) {
    choice.usable = true;
    choice.platform = "xcb";
    return choice;
  } else if (WaylandReachable()) {
    choice.usable = true;
    choice.platform = "wayland";
    return choice;
  }
  // Reached when no named entry is usable, or when neither display answers.
  choice.reason = WhatWasTried();
  return choice;
}

PlatformOverride::PlatformOverride(const std::string& platform) {
  if (platform.empty()) return;
  active_ = true;
  const char* old = std::getenv("QT_QPA_PLATFORM");
  hadValue_ = old != nullptr;
  if (old) oldValue_ = old;
  setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

PlatformOverride::~PlatformOverride() {
  if (!active_) return;
  if (hadValue_)
    setenv("QT_QPA_PLATFORM", oldValue_.c_str(), 1);
  else
    unsetenv("QT_QPA_PLATFORM");
}

void ReleaseDisplayProbe() {
  // Called once Qt holds its own connection, so the server has a client throughout.
  if (heldProbe) xcb_disconnect(heldProbe);
  heldProbe = nullptr;
}
