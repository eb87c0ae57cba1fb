#pragma once
// Facts about the machine that the gateway account key and the start-up log
// use, behind an interface that tests replace.
#include <cstdint>
#include <string>

namespace platform {

class SystemFacts {
 public:
  virtual ~SystemFacts() = default;
  // Host name up to its first '.', upper case.
  virtual std::string ComputerName() = 0;
  // Filesystem id of the folder, folded to 32 bits (the "volume serial").
  virtual uint32_t VolumeId(const std::string& folder) = 0;
  // Operating system name and version for the start-up log line.
  virtual std::string OsVersion() = 0;
};

SystemFacts& Facts();
void SetSystemFacts(SystemFacts* facts);  // not owned; null restores the real one

}  // namespace platform
