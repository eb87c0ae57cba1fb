/*
 * Supplies the machine facts through a process-wide pointer that starts at a static real
 * implementation and that SetSystemFacts can redirect; Facts() dereferences whichever is current.
 */
#include "platform/system_facts.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <QString>
#include <QSysInfo>
#include <algorithm>
#include <cctype>
#include <cstring>

namespace platform {
namespace {

class RealSystemFacts : public SystemFacts {
 public:
  std::string ComputerName() override {
    char host[256] = {};
    // One byte is kept out of the zeroed buffer so the name stays zero-terminated even when
    // gethostname truncates it.
    if (::gethostname(host, sizeof host - 1) != 0) return "";
    std::string name(host, ::strnlen(host, sizeof host));
    name = name.substr(0, name.find('.'));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
  }

  uint32_t VolumeId(const std::string& folder) override {
    struct statvfs st{};
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &st) != 0) return 0;
    uint64_t id = static_cast<uint64_t>(st.f_fsid);
    // XOR of the upper and lower halves lets both halves of the 64-bit id affect the 32-bit
    // result.
    return static_cast<uint32_t>(id ^ (id >> 32));
  }

  std::string OsVersion() override {
    QString name = QSysInfo::prettyProductName();
    QString kernel = QSysInfo::kernelVersion();
    if (!kernel.isEmpty()) name += " (" + QSysInfo::kernelType() + " " + kernel + ")";
    return name.toStdString();
  }
};

RealSystemFacts gReal;
SystemFacts* gFacts = &gReal;

}  // namespace

SystemFacts& Facts() { return *gFacts; }
void SetSystemFacts(SystemFacts* facts) { gFacts = facts ? facts : &gReal; }

}  // namespace platform
