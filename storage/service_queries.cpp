#include "storage/service_queries.h"

#include "storage/databases.h"

namespace {

// The service record read afresh; false when there is none, or when the
// table cannot be read (the send step reports that, naming the file).
bool ReadService(const std::string& name, TPagerService& service) {
  TApdIniDBase& db = fDB->DBPagerService;
  try {
    return DBKeyExists(db, name) && DBGetRecord(db, name, service) == DBResult::Done;
  } catch (const EAPDException&) {
    return false;
  }
}

}  // namespace

bool ServiceSupports(const std::string& serviceName, int position) {
  TPagerService s;
  if (!ReadService(serviceName, s)) return false;
  return position >= 1 && position <= static_cast<int>(s.Capability.size()) &&
         s.Capability[static_cast<size_t>(position - 1)] == '1';
}

bool IsMultiLineService(const std::string& serviceName) {
  TPagerService s;
  if (!ReadService(serviceName, s) || s.Protocol == spXIO) return false;
  return s.Protocol != spInternet || s.ServiceName.find("(free") == std::string::npos;
}

bool IsInternetGateway(const std::string& serviceName, int32_t linkType) {
  if (linkType != ltInternet) return false;
  TPagerService s;
  return ReadService(serviceName, s) && s.Protocol == spInternet;
}

bool ServiceParamHas(const std::string& serviceName, const std::string& keyword) {
  if (keyword.empty()) return false;
  TPagerService s;
  return ReadService(serviceName, s) && s.Parameter4.find(keyword) != std::string::npos;
}

std::optional<std::string> ServiceCapabilityText(const std::string& serviceName) {
  TPagerService s;
  if (!ReadService(serviceName, s)) return std::nullopt;
  return s.Capability;
}

std::optional<int32_t> ServiceProtocolOf(const std::string& serviceName) {
  TPagerService s;
  if (!ReadService(serviceName, s)) return std::nullopt;
  return s.Protocol;
}
