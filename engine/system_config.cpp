/*
 * Checks and repairs the values of the configuration record, reads it into the program-wide
 * SystemConfig, and writes SystemConfig back. A load always leaves a usable SystemConfig: defaults
 * when reading fails, repaired values otherwise. The text it returns tells whether the settings
 * came from the file.
 */
#include "engine/system_config.h"

#include <exception>

#include "common/language.h"
#include "common/session_log.h"
#include "encoding/charset.h"
#include "storage/databases.h"

namespace {

// A record that is not there yet: the link the first-start wizard offers first.
constexpr int kDefaultLinkType = ltInternet;

// Only these three link types are accepted; any other stored value becomes the default link type.
bool KnownLinkType(int linkType) {
  return linkType == ltModem || linkType == ltInternet || linkType == ltDirectLink;
}

// The text shows the old value before it is replaced, e.g. "MultipleMsgsDelay=-5 is out of range;
// 0 is used".
void Repair(int32_t& value, bool valid, int32_t fallback, const char* field, std::vector<std::string>& repairs) {
  if (valid) return;
  repairs.push_back(std::string(field) + "=" + std::to_string(value) + " is out of range; " +
                    std::to_string(fallback) + " is used");
  value = fallback;
}

}  // namespace

std::vector<std::string> RepairSystemConfig(TSystemConfig& config, int languageCount) {
  std::vector<std::string> repairs;
  Repair(config.LinkType, KnownLinkType(config.LinkType), kDefaultLinkType, "LinkType", repairs);
  Repair(config.CharacterSet, config.CharacterSet >= 0 && config.CharacterSet < kCharacterSetCount, 0,
         "CharacterSet", repairs);
  // When the count is unknown (0 or less), only a negative index is repaired. With 3 languages, an
  // index of 3 becomes 0.
  Repair(config.Language, config.Language >= 0 && (languageCount <= 0 || config.Language < languageCount), 0,
         "Language", repairs);
  Repair(config.MultipleMsgsDelay, config.MultipleMsgsDelay >= 0, 0, "MultipleMsgsDelay", repairs);
  // Fields a record left out (one stored before its link was chosen) take
  // the values the Settings tab shows for them: no port, the usual speed.
  for (std::string* port : {&config.CommPort, &config.MobilePort})
    if (port->empty()) *port = kNoPort;
  if (config.MobilePhoneSpeed.empty()) config.MobilePhoneSpeed = kDefaultPhoneSpeed;
  return repairs;
}

std::string LoadSystemConfig() {
  TSystemConfig config;
  std::string problem;
  const DBResult read = DBGetRecord(fDB->DBConfiguration, kSystemConfigKey, config, &problem);
  // Any result other than Done drops the partly read record. The link type is then set to the
  // wizard's first choice rather than left at the struct's default.
  if (read != DBResult::Done) {
    config = TSystemConfig{};
    config.LinkType = kDefaultLinkType;
    // A missing record is not logged, only returned, because it is a normal first start.
    if (read == DBResult::NotFound) {
      problem = "\"" + fDB->DBConfiguration.FileName() + "\" holds no settings (no record \"" + kSystemConfigKey +
                "\"): start velmira without parameters to set it up";
    } else {
      // A reason already given by the database read is kept; a generic one is built only when none
      // came back.
      if (problem.empty()) problem = kSystemFile + ": the record " + kSystemConfigKey + " cannot be read (" +
                                     DBResultText(read) + ")";
      SessionLog(0, problem + "; the defaults are used");
    }
  }
  // The key is forced so that a later store always finds or adds "SYSTEM".
  config.ID = kSystemConfigKey;
  // Without a translator the count is 0, so the language check only rejects negative values.
  const int languages = Language ? static_cast<int>(Language->GetLanguageList().size()) : 0;
  for (const std::string& repair : RepairSystemConfig(config, languages))
    SessionLog(0, kSystemFile + ", record " + kSystemConfigKey + ": " + repair);
  SystemConfig = config;
  return problem;
}

std::string StoreSystemConfig() {
  // A record read from nowhere has no key: it is always "SYSTEM".
  SystemConfig.ID = kSystemConfigKey;
  DBResult stored = DBResult::Error;
  std::string detail;
  try {
    // An existing record is updated in place; otherwise one is added, so the file never holds two.
    stored = DBKeyExists(fDB->DBConfiguration, kSystemConfigKey)
                 ? DBUpdateRecord(fDB->DBConfiguration, kSystemConfigKey, SystemConfig)
                 : DBAddRecord(fDB->DBConfiguration, SystemConfig);
  } catch (const std::exception& e) {
    // After an exception, stored stays Error and the exception's text is added to the reason.
    detail = std::string(": ") + e.what();
  }
  if (stored == DBResult::Done) return "";
  const std::string reason = GetMsgText("msgCouldNotAddEntry") + " " + kSystemConfigKey + " (" +
                             DBResultText(stored) + detail + ")";
  SessionLog(0, kSystemFile + ": " + reason);
  return reason;
}
