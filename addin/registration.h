#pragma once
// The add-in's registration entries in the registry stand-in: the class
// behind the ProgID "Dorvane.Connect" (with the library's path as its
// in-process server), and the mail client's add-in entry that makes it load
// the add-in at start (FriendlyName, Description, LoadBehavior 3).
#include <string>

#include "addin/host/com_server.h"
#include "addin/host/registry.h"

namespace dorvane {

inline constexpr const char* kProgId = "Dorvane.Connect";
inline constexpr const char* kFriendlyName = "KZQ Outlook Interface for Velmira";
inline constexpr const char* kDescription = "Outlook interface to send SMS through the KZQ Velmira application";
inline constexpr uint32_t kLoadBehavior = 3;
// The class id of Connect.
inline constexpr comhost::Guid kClsidConnect = {
    0x6E0C5A4B, 0x3D2F, 0x4B8E, {0x9A, 0x41, 0x7C, 0x2D, 0x15, 0xE0, 0xB9, 0xA3}};

// Writes every entry in one change of the file; false when it failed. When
// the program lies beside the library (installed: <prefix>/bin/velmira for
// <prefix>/lib/velmira/; in a build tree: build/app/velmira for build/addin/)
// and no existing program is registered, its path is registered too: every
// user who registers the add-in gets the program it came with.
bool RegisterAddin(winreg::Registry& registry, const std::string& libraryPath);
// The program that came with the library at libraryPath (an absolute path),
// "" when there is none.
std::string ProgramBesideLibrary(const std::string& libraryPath);
// Removes them (the ProgID, the class and the add-in entry, with sub-keys).
bool UnregisterAddin(winreg::Registry& registry);

}  // namespace dorvane
