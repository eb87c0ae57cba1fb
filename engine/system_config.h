#pragma once
// The configuration record "SYSTEM" of System.DB and the program-wide copy
// SystemConfig: read at start-up with its values checked, and stored back
// (added when the file has none yet) after the first-start wizard and when
// the configuration window closes.
#include <string>
#include <vector>

#include "storage/records.h"

// Out-of-range values of a read record take their defaults; each repair is
// described by one text ("CharacterSet=99 is out of range; 0 is used"). Empty
// port and speed fields take their defaults without a text.
// languageCount: the languages the translator offers, 0 when unknown.
std::vector<std::string> RepairSystemConfig(TSystemConfig& config, int languageCount);

// Reads the record into SystemConfig. A missing record (a first start) gives
// the defaults; a damaged value its default, with a session-log line each.
// Returns why no settings could be read ("" when they were): a first start's
// windows go on with the defaults, a send refuses to run on them.
std::string LoadSystemConfig();

// Stores SystemConfig as the record "SYSTEM": updated when it exists, else
// added. Empty when stored; otherwise the reason (already in the session
// log), for the caller to show.
std::string StoreSystemConfig();
