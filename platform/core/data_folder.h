#pragma once
// Where the program keeps its data (ApplicationDir): the one rule, shared by
// the program and the mail-client add-in, so both find the same databases,
// settings and session log. The data never lives beside the executable, so
// a rebuilt, removed or reinstalled program takes nothing of the user's with it.
#include <string>

namespace platform {

// $VELMIRA_HOME when set; else $XDG_DATA_HOME/velmira; else
// ~/.local/share/velmira (the home from $HOME, else the password database).
// With a trailing '/'; empty when no home can be found. Touches no file.
std::string ProgramDataFolder();

// The folder dir names, found once: made absolute against the working folder
// and followed through its links part by part, into resolved (with a
// trailing '/'), so that every later path names that folder even if a link
// on the way changes. Parts that do not exist yet are kept as written (the
// caller makes them, inside a folder that passed). "" when no one but this
// user and root can change which folder that is; else the reason, naming the
// part: a link or a folder on the way that another user owns, or a folder on
// the way that others may write to without the sticky bit (in a sticky
// folder such as /tmp they can replace none of this user's entries).
std::string ResolveDataFolder(const std::string& dir, std::string& resolved);

}  // namespace platform
