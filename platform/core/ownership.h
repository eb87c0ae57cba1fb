#pragma once
// Who may change a file or a folder of the program's: the user running it
// and root are trusted; anyone else who owns a folder, or may write to it,
// could swap or plant what the program reads there.
#include <sys/stat.h>

#include <string>

namespace platform {

// The user running the program, or root.
bool TrustedOwner(uid_t owner);

// Whether users other than the owner may create, rename or remove entries in
// a folder of this mode and group: everyone may (world-writable), or the
// group may and it holds someone besides this user. A group of this user's
// alone (a private user group, as umask 002 leaves every folder group-
// writable) lets no one else in.
bool OthersMayWrite(const struct stat& st);

// The reason a folder that OthersMayWrite is refused, naming it and its mode.
std::string OthersMayWriteReason(const std::string& dir, const struct stat& st);

}  // namespace platform
