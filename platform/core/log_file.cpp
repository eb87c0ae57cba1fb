#include "platform/core/log_file.h"

#include "platform/core/file_lock.h"
#include "platform/core/file_util.h"

namespace platform {

void AppendLogLine(const std::string& path, const std::string& line, long long restartSize) {
  const std::string bytes = line + "\r\n";
  // The size test, the restart and the append run under the log's lock, so
  // that no line lands in a file another process is restarting.
  FileLock lock(path);
  if (FileSizeOf(path) > restartSize) {
    TruncateAndWrite(path, bytes);
    return;
  }
  AppendToFile(path, bytes);
}

}  // namespace platform
