#pragma once
// The host's mailbox on disk: a profile file whose sections are items,
// named by kind and number ("[Contact 1]", "[DistList 1]", "[Appointment 1]",
// "[Task 1]", "[Sent 1]"), each entry a property. Line breaks inside a value
// are written as "\n" (and a backslash as "\\").
#include <string>

#include "addin/host/memory_model.h"

namespace mailhost {

// Fills the store from the file; false when it exists and cannot be read.
bool LoadMailbox(const std::string& path, mailclient::MemoryStore& store);
// Writes every item of the store back; false when it could not be written.
bool SaveMailbox(const std::string& path, mailclient::MemoryStore& store);
// A small mailbox to start from: contacts with and without a mobile number,
// a distribution list, appointments with and without the reminder marker,
// and a task.
std::string SampleMailbox();

}  // namespace mailhost
