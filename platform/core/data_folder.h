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

}  // namespace platform
