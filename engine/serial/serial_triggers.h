#pragma once
// The trigger table of the serial link: up to 99 armed texts watched in the
// received byte stream. A trigger fires when its text (case ignored, first
// 255 characters) occurs in what arrived after it was armed, also when the
// text is split across reads; what arrived before arming never fires it.
// Slot 0 stands for "no trigger" and never fires.
#include <array>
#include <cstdint>
#include <string>

class TriggerTable {
 public:
  static constexpr int kSlots = 100;
  static constexpr size_t kMaxText = 255;

  // Arms text in the first free slot 1..99 and returns it; 0 for an empty
  // text or a full table.
  int Add(const std::string& text);
  // Frees the slot (0 and free slots are ignored).
  void Clear(int slot);
  void ClearAll();
  bool Fired(int slot) const;
  // Watches newly received bytes.
  void Feed(const std::string& bytes);

 private:
  struct Slot {
    bool armed = false;
    bool fired = false;
    std::string text;     // folded to upper case
    uint64_t armedAt = 0; // stream offset when armed
  };
  std::array<Slot, kSlots> slots_{};
  uint64_t received_ = 0;  // bytes seen so far
  std::string tail_;       // last bytes seen (folded), for matches across reads
};
