#pragma once
// The tray icon of a command-line run: its hint follows the session log
// ("Sending ...[text]"). Where the desktop has no tray (a run from a service,
// or no display at all) showing fails and the run goes on without it.
#include <memory>

class QSystemTrayIcon;

class TrayStatus {
 public:
  TrayStatus();
  ~TrayStatus();
  // False when no tray is available.
  bool Show();
  // False when the icon could not be hidden again.
  bool Hide();
  bool Visible() const;

 private:
  std::unique_ptr<QSystemTrayIcon> icon_;
};
