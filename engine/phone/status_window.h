#pragma once
// The status window as the engine sees it: a small always-on-top window with
// one line that grows by a "*" per step of a phone synchronisation. The
// window itself lives in ui/; the program hands the receiver an
// implementation, and a run without windows hands none.
class StatusWindow {
 public:
  virtual ~StatusWindow() = default;
  // Shows the window, not modal (its line starts empty).
  virtual void Show() = 0;
  // Hides it.
  virtual void Close() = 0;
  // Appends "*" to its line; the 51st mark starts a new row.
  virtual void Mark() = 0;
  // Offers a Cancel button until the window is hidden: for a run that can
  // stop between two commands to the phone.
  virtual void OfferCancel() {}
  // Whether Cancel was pressed since the window was last shown.
  virtual bool CancelPressed() const { return false; }
};
