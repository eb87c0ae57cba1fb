#pragma once
// The send form's recipients: one entry per contact of the default Contacts
// folder that has a mobile number, shown as FileAs + " @ " + number. The
// entry keeps its name and number apart, so nothing is parsed back from the
// shown text. An item whose properties cannot be read (a distribution list
// has no mobile number) is skipped.
#include <string>
#include <vector>

#include "addin/host/object_model.h"

namespace dorvane {

struct RecipientEntry {
  std::string name;    // FileAs
  std::string number;  // MobileTelephoneNumber
  std::string Display() const { return name + " @ " + number; }
};

std::vector<RecipientEntry> ReadRecipients(mailclient::Application& application);

}  // namespace dorvane
