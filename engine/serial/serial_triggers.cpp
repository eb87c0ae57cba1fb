/*
 * Watches the received stream for up to 99 armed texts. Feed joins the folded tail kept from
 * earlier reads to the new bytes, so a text split across reads is still found. received_ gives
 * each byte a stream offset, and each slot's armedAt is compared against it, so bytes from before
 * arming are skipped. Slots stay fired until cleared.
 */
#include "engine/serial/serial_triggers.h"

#include <algorithm>

namespace {

char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string FoldText(const std::string& text) {
  std::string folded(text);
  std::transform(folded.begin(), folded.end(), folded.begin(), Fold);
  return folded;
}

}  // namespace

int TriggerTable::Add(const std::string& text) {
  if (text.empty()) return 0;
  // The search starts at 1 because slot 0 means "no trigger" and must never be handed out.
  for (int i = 1; i < kSlots; ++i) {
    Slot& slot = slots_[i];
    if (slot.armed) continue;
    slot.armed = true;
    slot.fired = false;
    slot.text = FoldText(text.substr(0, kMaxText));
    slot.armedAt = received_;
    return i;
  }
  return 0;
}

void TriggerTable::Clear(int slot) {
  if (slot <= 0 || slot >= kSlots) return;
  // Only this slot is reset; the tail is kept for the other slots.
  slots_[slot] = Slot{};
}

void TriggerTable::ClearAll() {
  slots_.fill(Slot{});
  tail_.clear();
}

bool TriggerTable::Fired(int slot) const {
  return slot > 0 && slot < kSlots && slots_[slot].armed && slots_[slot].fired;
}

void TriggerTable::Feed(const std::string& bytes) {
  if (bytes.empty()) return;
  // Example: a tail of 254 bytes with received_ 1000 puts the window's first byte at offset 746. A
  // slot armed at 900 is then searched from position 154 of the window, and one armed at 500 from
  // position 0.
  const uint64_t windowStart = received_ - tail_.size();
  const std::string window = tail_ + FoldText(bytes);
  received_ += bytes.size();
  for (int i = 1; i < kSlots; ++i) {
    Slot& slot = slots_[i];
    if (!slot.armed || slot.fired) continue;
    // Only bytes that arrived after arming count.
    const uint64_t from = std::max(slot.armedAt, windowStart) - windowStart;
    if (window.find(slot.text, static_cast<size_t>(from)) != std::string::npos) slot.fired = true;
  }
  // 254 old bytes are enough: a 255-character text that ends in the new bytes starts at most 254
  // bytes before them.
  const size_t keep = std::min(window.size(), kMaxText - 1);
  tail_ = window.substr(window.size() - keep);
}
