/*
 * Opens a fresh fDB in ApplicationDir after copying the shipped language file there and resetting
 * the run flags; closing deletes fDB and sets it to null, so no test reaches freed databases.
 */
#include "tests/support/database_home.h"

#include <fstream>
#include <string>

#include "common/globals.h"
#include "platform/core/file_util.h"
#include "storage/databases.h"
#include "tests/support/test_support.h"

namespace testsupport {

void OpenFreshDatabases() {
  std::string language;
  platform::ReadWholeFile(SourceDir() + "/data/language.csv", language);
  std::ofstream(ApplicationDir + "language.csv", std::ios::binary | std::ios::trunc) << language;
  ResetRunFlags();
  fDB = new TfDB;
  OpenDatabases();
}

void CloseFreshDatabases() {
  delete fDB;
  fDB = nullptr;
}

}  // namespace testsupport
