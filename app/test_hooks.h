#pragma once
// Seams for the end-to-end tests of the executable, read from the
// environment once at start-up. None is set in normal use.
//   VELMIRA_PAUSE_SCALE            factor for the engine's fixed pauses (0 skips them)
//   VELMIRA_CONNECT_TO             "host:port:connect-host:connect-port" entries, comma-separated,
//                                  so that fixed gateway hosts reach a local test server
//   VELMIRA_HOLD_BEFORE_RELEASE_UNTIL  a file: between its last pass and the release of
//                                  its lock the sending run waits until the file exists
//                                  (at most a minute)
//   VELMIRA_CENTRE_REPLY_SCALE     factor for how long a dial-up centre gets to answer
//   VELMIRA_QUIT_AFTER_PAINT       an interactive run prints "painted" once its main
//                                  window has been painted, then quits (start-up benchmark)
class QWidget;

namespace testhooks {

void ApplyFromEnvironment();
void HoldBeforeRelease();
// With VELMIRA_QUIT_AFTER_PAINT set: after the window's first paint, prints
// "painted" and ends the event loop.
void QuitAfterFirstPaint(QWidget* window);

}  // namespace testhooks
