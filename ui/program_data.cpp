#include "ui/program_data.h"

#include "common/globals.h"
#include "platform/core/file_util.h"

namespace {
std::string dataDir;
}

const std::string& ProgramDataDir() { return dataDir.empty() ? ApplicationDir : dataDir; }

void SetProgramDataDir(const std::string& dir) {
  dataDir = dir;
  if (!dataDir.empty() && dataDir.back() != '/') dataDir += '/';
}

std::string FindProgramDataDir(const std::string& executableDir) {
  std::string exe = executableDir;
  if (!exe.empty() && exe.back() != '/') exe += '/';
  const std::string installed = exe + "../share/velmira/";
  if (platform::FileExists(installed + "Skins.DB")) return installed;
  return exe;
}
