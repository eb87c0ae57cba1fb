#pragma once
// NUL bytes in a database file, as a power loss leaves them where the file's
// blocks were not yet written: the lines they overwrote are gone, and what
// follows them up to the next section may be the rest of a record whose
// header they destroyed. Mending takes both out, so no stray line is read
// as a field of the record before it.
#include <cstddef>
#include <string>
#include <vector>

struct NulDamage {
  std::size_t nulBytes = 0;          // 0: the file holds none and was not changed
  std::string mended;                // the file without its damaged lines
  std::vector<std::string> cut;      // records that lost lines (section names)
  std::vector<std::string> lost;     // keys of "Index" whose record is gone
  int indexLines = 0;                // lines of "Index" overwritten
};

// Takes out each line holding a NUL byte and, after one, the lines up to the
// next section header (in "Index" only those that are no "key=#" entry); a
// header right after the NUL bytes is kept. Line ends stay as they were.
NulDamage MendNulBytes(const std::string& bytes);
