#include "platform/core/log_file.h"

#include <cstdio>

#include "platform/core/file_lock.h"
#include "platform/core/file_util.h"

namespace platform {

std::string LogSafeLine(const std::string& line) {
  std::string safe = line;
  for (char& c : safe) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) c = ' ';
  }
  return safe;
}

std::string PreviousLogPath(const std::string& path) { return path + ".1"; }

bool AppendLogLine(const std::string& path, const std::string& line, long long restartSize) {
  const std::string bytes = LogSafeLine(line) + "\r\n";
  // The size test, the restart and the append run under the log's lock, so
  // that no line lands in a file another process is restarting. Without the
  // lock the line is still appended whole, but the log never restarts.
  FileLock lock(path);
  if (lock.Held() && FileSizeOf(path) > restartSize) {
    // One rename keeps the full file and drops the older copy at once (a
    // link in either place is replaced, never followed); a line that a writer
    // without the lock appends meanwhile lands in the kept copy rather than
    // being cut away. Should the rename fail, the file is emptied in place.
    if (std::rename(path.c_str(), PreviousLogPath(path).c_str()) == 0) return AppendToFile(path, bytes);
    return TruncateAndWrite(path, bytes);
  }
  return AppendToFile(path, bytes);
}

}  // namespace platform
