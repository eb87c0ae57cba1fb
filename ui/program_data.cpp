/*
 * An empty setting falls back to ApplicationDir; any other folder gets a trailing '/'.
 */
#include "ui/program_data.h"

#include "common/globals.h"

namespace {
std::string dataDir;
}

const std::string& ProgramDataDir() { return dataDir.empty() ? ApplicationDir : dataDir; }

void SetProgramDataDir(const std::string& dir) {
  dataDir = dir;
  if (!dataDir.empty() && dataDir.back() != '/') dataDir += '/';
}
