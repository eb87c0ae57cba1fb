#include "common/application_dir.h"

#include <filesystem>

#include "platform/core/data_folder.h"
#include "platform/core/file_util.h"

namespace {

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace

std::string ChooseApplicationDir() { return platform::ProgramDataFolder(); }

std::string ShippedDataDir(const std::string& executableDir) {
  return WithSlash(executableDir) + "../share/velmira-shipped/";
}

const std::vector<std::string>& ShippedDataFiles() {
  static const std::vector<std::string> files = {
      "language.csv",    "Services.DB",       "Skins.DB",         "operators.db",    "about.ini",
      "SampleLogo.gif",  "SamplePicture.gif", "skin_graphite.png", "skin_pebble.png"};
  return files;
}

const std::vector<std::string>& ShippedProgramFiles() {
  static const std::vector<std::string> files = {"html/manual.html", "desktop/velmira.png"};
  return files;
}

std::string ShippedFolderProblem(const std::string& shippedDir) {
  std::string missing;
  for (const auto* list : {&ShippedDataFiles(), &ShippedProgramFiles()})
    for (const std::string& name : *list)
      if (!platform::FileExists(WithSlash(shippedDir) + name)) missing += (missing.empty() ? "" : ", ") + name;
  if (missing.empty()) return "";
  return "The program's shipped files are missing from " + shippedDir + " (" + missing +
         "): texts are the built-in English ones and the phone has no skin; install the program again "
         "(cmake --install) or start it where it was installed";
}

namespace {

// dir is folder or lies inside it, compared by their real paths.
bool InsideFolder(const std::string& dir, const std::string& folder) {
  std::error_code dirError, folderError;
  const std::string realDir = WithSlash(std::filesystem::weakly_canonical(dir, dirError).string());
  const std::string realFolder = WithSlash(std::filesystem::weakly_canonical(folder, folderError).string());
  return !dirError && !folderError && realDir.rfind(realFolder, 0) == 0;
}

}  // namespace

bool PrepareApplicationDir(const std::string& dir, const std::string& shippedDir, std::string& error,
                           std::vector<std::string>* notices) {
  if (dir.empty()) {
    error = "no home folder is known (set VELMIRA_HOME or HOME)";
    return false;
  }
  // Copies into the shipped folder would mix the user's files with the
  // program's, for the next install to overwrite.
  if (platform::PathExists(shippedDir) && InsideFolder(dir, shippedDir)) {
    error = "it is the program's shipped folder " + shippedDir + ", which the next install overwrites: choose " +
            "another data folder (VELMIRA_HOME)";
    return false;
  }
  // The folders it makes get mode 0700.
  if (!platform::MakeDirectories(dir, 0700)) {
    error = platform::LastFileError();
    return false;
  }
  // Messages and passwords live there: a folder that someone else can change
  // (one planted in /tmp) could hand the program links and FIFOs.
  if (const std::string problem = platform::PrivateFolderProblem(dir); !problem.empty()) {
    error = problem;
    return false;
  }
  if (!platform::IsWritableDirectory(dir)) {
    error = platform::LastFileError();
    return false;
  }
  for (const std::string& name : ShippedDataFiles()) {
    const std::string path = dir + name;
    platform::RemoveStaleTemporaries(path);
    if (platform::FileExists(path) || !platform::FileExists(WithSlash(shippedDir) + name)) continue;
    std::string problem;
    if (platform::PathExists(path)) {
      problem = platform::RegularFileProblem(path, platform::Links::Refuse);
    } else if (!platform::CopyFileIfAbsent(WithSlash(shippedDir) + name, path) && !platform::FileExists(path)) {
      problem = platform::PathExists(path) ? platform::RegularFileProblem(path, platform::Links::Refuse)
                                           : "\"" + path + "\" could not be copied in from " + shippedDir;
    }
    if (!problem.empty() && notices)
      notices->push_back("The shipped file " + name + " is not used: " + problem);
  }
  return true;
}

bool SetUpApplicationDir(const std::string& chosen, const std::string& shippedDir, std::string& dir,
                         std::string& error, std::vector<std::string>* notices) {
  dir.clear();
  if (chosen.empty()) return PrepareApplicationDir(chosen, shippedDir, error, notices);
  std::string found;
  error = platform::ResolveDataFolder(chosen, found);
  if (!error.empty() || !PrepareApplicationDir(found, shippedDir, error, notices)) return false;
  // Folders made just now lie where the parts were missing: found again,
  // the path must lead to the same place (no one put a link there meanwhile).
  std::string again;
  error = platform::ResolveDataFolder(found, again);
  if (error.empty() && again != found) error = "\"" + chosen + "\" changed while it was prepared";
  if (!error.empty()) return false;
  dir = found;
  return true;
}
