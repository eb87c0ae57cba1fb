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

bool PrepareApplicationDir(const std::string& dir, const std::string& shippedDir,
                           std::string& error) {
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
    if (platform::FileExists(dir + name)) continue;
    if (!platform::CopyFileIfAbsent(WithSlash(shippedDir) + name, dir + name) &&
        !platform::FileExists(dir + name)) {
      error = "cannot copy " + name + " into it";
      return false;
    }
  }
  return true;
}
