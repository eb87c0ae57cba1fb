#pragma once
// The folder of the files shipped with the program (skin pictures, the
// manual, the about box's texts): beside the program in a build tree, or the
// installed share/velmira-shipped. The user's own files live in ApplicationDir.
#include <string>

// With a trailing '/'; ApplicationDir until the program sets it.
const std::string& ProgramDataDir();
void SetProgramDataDir(const std::string& dir);
