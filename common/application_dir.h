#pragma once
// Where the program keeps its data (ApplicationDir) and where its shipped
// data files come from. The data never lives beside the executable, so a
// rebuilt or removed build folder takes nothing of the user's with it.
#include <string>
#include <vector>

// The platform core's rule (platform/core/data_folder.h), which the
// mail-client add-in follows too. Touches no file.
std::string ChooseApplicationDir();

// The folder of the shipped data files for a program in executableDir: its
// sibling share/velmira-shipped (the build tree's, or the installed one). It
// is never share/velmira, which is the default data folder of a per-user
// install into ~/.local: an install there would overwrite the user's files.
// With a trailing '/'.
std::string ShippedDataDir(const std::string& executableDir);

// The files the program ships that every data folder gets a copy of, by name.
const std::vector<std::string>& ShippedDataFiles();
// What the program reads from the shipped folder itself (the manual, the icon).
const std::vector<std::string>& ShippedProgramFiles();
// "" when shippedDir holds every shipped file; else one line that says which
// are missing and where, for the user.
std::string ShippedFolderProblem(const std::string& shippedDir);

// Makes dir (mode 0700 for the folders it creates) and copies in every
// shipped file (ShippedDataFiles, from shippedDir) that it lacks; a file that
// is there already is never replaced, even when another process copies at
// the same moment, and a copy a killed start left half made is removed.
// False, with the reason in error, when the folder cannot be made or
// written, is the shipped folder itself (or lies inside it), or
// is not private (another user owns it, or everyone may change it); a
// missing shipped folder is no error here (ShippedFolderProblem). A shipped file's
// name taken by something that is no regular file (a folder, a link, a
// FIFO), or a copy that fails, stops nothing: each goes into notices, with
// the reason, for the log (the part of the program that reads the file
// deals with its absence).
bool PrepareApplicationDir(const std::string& dir, const std::string& shippedDir, std::string& error,
                           std::vector<std::string>* notices = nullptr);

// Finds the folder that chosen names once (platform/core/data_folder.h:
// through its links, refused when another user could change which folder
// that is), prepares it as above and checks that it is still the folder
// found: dir receives it, and every later path of the run starts there.
// False, with the reason in error, when it cannot be used.
bool SetUpApplicationDir(const std::string& chosen, const std::string& shippedDir, std::string& dir,
                         std::string& error, std::vector<std::string>* notices = nullptr);
