#pragma once
// Sizes that the phone pictures and the main window share: the window of a
// skin with a picture, the plain window, the display panel and the key
// shapes. A skin record places the panel and the keys; their sizes are ours.
namespace skin {

inline constexpr int kPhoneWidth = 260, kPhoneHeight = 555;
inline constexpr int kPlainWidth = 196, kPlainHeight = 190;
// The outline's y shift is the created height minus this.
inline constexpr int kOutlineBaseHeight = 554;
inline constexpr int kPanelWidth = 191, kPanelHeight = 156;
// The panel's top is the Control y plus this, minus BrowserOffset.
inline constexpr int kPanelTopOffset = 130;
inline constexpr int kKeyWidth = 44, kKeyHeight = 26;
inline constexpr int kMaxOutlinePairs = 49;

// The key shapes in the order of a skin's Digits items.
inline constexpr int kKeyCount = 16;
inline constexpr const char* kKeyNames[kKeyCount] = {
    "sSend", "sClear", "sSystem", "sQuit", "sOne",  "sTwo",  "sThree", "sFour",
    "sFive", "sSix",   "sSeven",  "sEight", "sNine", "sZero", "sStar",  "sHash"};
// The character a keypad shape appends; empty for the function keys.
inline constexpr const char* kKeyCharacters[kKeyCount] = {
    "", "", "", "", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "*", "#"};
// Hints of the function keys (their tool tips and accessible names).
inline constexpr const char* kFunctionKeyHints[4] = {"Send", "Clear Screen", "System", "Quit"};

}  // namespace skin
