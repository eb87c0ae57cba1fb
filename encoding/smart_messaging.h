#pragma once
// Smart Messaging payloads as upper-case hex: the ringing-tone bit stream of
// an RTTTL text, OTA bitmap rows of a one-bit picture, and a file's bytes.
// The user data headers around them are the callers' business.
#include <cstdint>
#include <string>
#include <vector>

// "title:defaults:notes" (RTTTL) to the ringing-tone programming command.
std::string EncodeRingTone(const std::string& ringTone);
// Why a text is no ring tone that one message carries (reason "" when it is
// one): it needs a name, its settings and at least one note, two ":"
// apart, every note read whole; and the command with the ring-tone port's
// header must fit one message's octets (tooLong when it does not).
struct RingToneProblem {
  std::string reason;
  bool tooLong = false;
};
RingToneProblem CheckRingTone(const std::string& ringTone);

// A picture as colour values (0x00RRGGBB; 0 is black), row after row.
struct PixelGrid {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> colours;  // width * height entries
  // Colour at (x, y); outside the grid white.
  std::uint32_t At(int x, int y) const;
};
inline constexpr int kBitmapWidth = 72;
inline constexpr int kPictureRows = 28;  // picture message 72 x 28
inline constexpr int kLogoRows = 14;     // operator and group logo 72 x 14

// A picture message's items start with its version "30"; the bitmap item
// "02" of 256 octets opens with the OTA bitmap header 72 x 28, one bit a
// pixel, and the bitmap bytes follow it.
inline constexpr char kPictureVersion[] = "30";
inline constexpr char kPictureBitmapItem[] = "02010000481C01";

// 18 hex digits a row (72 pixels, 1 for exactly black), `rows` rows from the top.
std::string BitmapToHex(const PixelGrid& bitmap, int rows);

// Two hex digits per byte of the file; "" when it cannot be opened.
std::string FileToHex(const std::string& path);
