#pragma once
// The databases of a fresh ApplicationDir, as the program finds them on a
// first run beside the shipped language file.
namespace testsupport {

// Copies the shipped language file into ApplicationDir (a lookup of a missing
// key appends to it, so never the original), puts the run flags back to their
// start values and opens a new fDB there.
void OpenFreshDatabases();
// Deletes fDB.
void CloseFreshDatabases();

}  // namespace testsupport
