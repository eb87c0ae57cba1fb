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

std::optional<int32_t> ServiceProtocolOf(const std::string& serviceName) {
  TPagerService s;
  if (!ReadService(serviceName, s)) return std::nullopt;
  return s.Protocol;
}

std::optional<std::string> ServiceCapabilityText(const std::string& serviceName) {
  TPagerService s;
  if (!ReadService(serviceName, s)) return std::nullopt;
  return s.Capability;
}

std::vector<std::string> SplitAcceptedReplies(const std::string& field) {
  std::vector<std::string> texts;
  size_t start = 0;
  for (;;) {
    const size_t bar = field.find('|', start);
    std::string piece = field.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    const size_t first = piece.find_first_not_of(' ');
    if (first != std::string::npos) texts.push_back(piece.substr(first, piece.find_last_not_of(' ') - first + 1));
    if (bar == std::string::npos) return texts;
    start = bar + 1;
  }
}

std::vector<std::string> ServiceAcceptedReplies(const std::string& serviceName) {
  TPagerService s;
  if (!ReadService(serviceName, s)) return {};
  return SplitAcceptedReplies(s.AcceptedReply);
}
