#include "common/application_dir.h"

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
  return WithSlash(executableDir) + "../share/velmira/";
}

bool PrepareApplicationDir(const std::string& dir, const std::string& shippedDir, std::string& error,
                           std::vector<std::string>* notices) {
  if (dir.empty()) {
    error = "no home folder is known (set VELMIRA_HOME or HOME)";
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
  for (const platform::FolderFile& file : platform::RegularFilesIn(WithSlash(shippedDir))) {
    const std::string& name = file.name;
    const std::string path = dir + name;
    if (platform::FileExists(path)) continue;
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
