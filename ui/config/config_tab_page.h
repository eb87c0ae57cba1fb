#pragma once
// What the configuration window asks of each of its tab pages. A page that
// has a list or state of its own implements the calls it needs; the window
// never reaches into a page's widgets.
class ConfigTabPage {
 public:
  virtual ~ConfigTabPage() = default;
  // The window is filled from the databases and the configuration.
  virtual void FillPage() {}
  // The page has just become the active one.
  virtual void PageShown() {}
  // The language changed: list captions and other texts not kept by name.
  virtual void TranslateListCaptions() {}
  // The window closes: store what the page keeps.
  virtual void WindowClosing() {}
};
