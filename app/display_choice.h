#pragma once
// Which Qt platform a run can use, decided before the application object is
// made: Qt aborts when the platform it picks cannot reach its display (a
// stale DISPLAY, WAYLAND_DISPLAY without the Wayland plug-in), and a send
// must not die of that.
#include <string>

struct DisplayChoice {
  bool usable = false;   // a display (or a platform the user named) works
  std::string platform;  // for QT_QPA_PLATFORM while the application is made; empty: as set
  std::string reason;    // when not usable: which display was tried and why it failed
};

// Looks at QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY and tries to reach
// the display they name. A connection that reached an X display is kept
// until ReleaseDisplayProbe, so that the server does not reset between it
// and the application's own connection.
DisplayChoice ChooseDisplay();
// Closes the kept connection; call once the application object is made.
void ReleaseDisplayProbe();

// Sets QT_QPA_PLATFORM to platform while it lives, then puts back what was
// there, so that programs the run starts see the user's environment.
class PlatformOverride {
 public:
  explicit PlatformOverride(const std::string& platform);
  ~PlatformOverride();
  PlatformOverride(const PlatformOverride&) = delete;
  PlatformOverride& operator=(const PlatformOverride&) = delete;

 private:
  bool active_ = false;
  bool hadValue_ = false;
  std::string oldValue_;
};
