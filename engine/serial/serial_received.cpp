/*
 * Turns received bytes into loggable lines and captures a multi-line reply up to an end text.
 * ReceivedLineLog keeps a partial line across Feed calls, treats CR, LF and CRLF each as one line
 * end, and cuts lines that grow too long. CaptureBuffer collects bytes from Start onward and
 * searches them, ignoring case, for the end text. It ends early on a device refusal line or when
 * its byte limit is reached.
 */
#include "engine/serial/serial_received.h"

#include <algorithm>

#include "common/text_helpers.h"

namespace {

// Folds ASCII letters only. The end text is folded once in Start, while the received bytes are
// folded at each comparison, so results keep their original case.
char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

bool StartsFolded(const std::string& text, size_t at, const std::string& folded) {
  // Keeps every comparison inside the text; callers pass at no greater than its size.
  if (text.size() - at < folded.size()) return false;
  for (size_t i = 0; i < folded.size(); ++i)
    if (Fold(text[at + i]) != folded[i]) return false;
  return true;
}

// A device's final refusal: a line "ERROR", or a "+CMS ERROR" / "+CME ERROR"
// report with its number.
bool IsErrorLine(const std::string& text, size_t from, size_t to) {
  while (from < to && text[from] == ' ') ++from;
  while (to > from && text[to - 1] == ' ') --to;
  // After trimming blanks, only a line that is exactly "ERROR" matches, so "ERROR 5" does not. The
  // "+CMS ERROR" and "+CME ERROR" reports match with anything that follows them.
  if (to - from == 5 && StartsFolded(text, from, "ERROR")) return true;
  return StartsFolded(text, from, "+CMS ERROR") || StartsFolded(text, from, "+CME ERROR");
}

}  // namespace

std::vector<ReceivedLine> ReceivedLineLog::Feed(const std::string& bytes) {
  std::vector<ReceivedLine> lines;
  const auto emit = [&](bool cut) {
    std::string line = BlankControlChars(pending_);
    pending_.clear();
    // Blank lines are dropped, but a cut line is always emitted.
    if (cut || line.find_first_not_of(' ') != std::string::npos) lines.push_back({std::move(line), cut});
  };
  for (char c : bytes) {
    if (IsLineEnd(c)) {
      // An LF right after a CR is skipped, so "OK\r\n" gives one line rather than a line and a
      // blank.
      const bool pairedLf = (c == '\n' && lastWasCr_);
      lastWasCr_ = (c == '\r');
      if (pairedLf) continue;
      if (dropping_) {
        dropping_ = false;
        continue;
      }
      emit(false);
      continue;
    }
    lastWasCr_ = false;
    if (dropping_) continue;
    // The byte that would make the line too long is dropped, along with everything after it up to
    // the next line end. That line end then closes nothing.
    if (pending_.size() == kMostLineBytes) {
      emit(true);
      dropping_ = true;
      continue;
    }
    pending_.push_back(c);
  }
  return lines;
}

void CaptureBuffer::Start(const std::string& endText) {
  active_ = true;
  done_ = false;
  endText_.clear();
  for (char c : endText) endText_.push_back(Fold(c));
  data_.clear();
  result_.clear();
  cut_ = false;
  scanFrom_ = 0;
  lineFrom_ = 0;
}

void CaptureBuffer::Stop() { active_ = false; }

void CaptureBuffer::Feed(const std::string& bytes) {
  if (!active_ || done_ || bytes.empty()) return;
  // No more than one byte beyond the limit is ever held: that byte ends the
  // capture below.
  data_.append(bytes, 0, std::min(bytes.size(), kMostCaptureBytes + 1 - std::min(data_.size(), kMostCaptureBytes)));
  FindEndText();
  if (done_) return;
  // lineFrom_ moves past each complete line, so every line is checked once; a partial last line
  // waits for its end.
  for (size_t end; (end = data_.find_first_of("\r\n", lineFrom_)) != std::string::npos; lineFrom_ = end + 1) {
    if (IsErrorLine(data_, lineFrom_, end)) {
      result_ = "ERROR";
      done_ = true;
      return;
    }
  }
  if (data_.size() > kMostCaptureBytes) {
    // Only whole lines: a cut PDU or phone-book entry would be read as another.
    const size_t lastLineEnd = data_.find_last_of("\r\n", kMostCaptureBytes - 1);
    result_ = lastLineEnd == std::string::npos ? "" : data_.substr(0, lastLineEnd + 1);
    data_.clear();
    cut_ = true;
    done_ = true;
  }
}

void CaptureBuffer::FindEndText() {
  if (endText_.empty()) return;
  const bool endsLine = IsLineEnd(endText_.back());
  while (scanFrom_ + endText_.size() <= data_.size()) {
    // Case-insensitive search from scanFrom_.
    auto it = std::search(data_.begin() + static_cast<long>(scanFrom_), data_.end(),
                          endText_.begin(), endText_.end(),
                          [](char a, char b) { return Fold(a) == b; });
    if (it == data_.end()) {
      // Keep the last bytes: the end text may be split across reads.
      scanFrom_ = data_.size() + 1 > endText_.size() ? data_.size() + 1 - endText_.size() : 0;
      return;
    }
    const size_t at = static_cast<size_t>(it - data_.begin());
    const size_t end = at + endText_.size();
    // A match counts only when the end text itself ends a line or is followed by a line end. "OK"
    // inside "TOKEN\r" is followed by 'E', so the search moves on by one byte.
    if (endsLine || (end < data_.size() && IsLineEnd(data_[end]))) {
      result_ = data_.substr(0, end);
      done_ = true;
      return;
    }
    if (end == data_.size()) {
      scanFrom_ = at;  // the line end may still come
      return;
    }
    scanFrom_ = at + 1;
  }
}
