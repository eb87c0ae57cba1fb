#pragma once
// The command bars of the mail client's explorer window: bars by name, their
// controls by position and id, popup controls with controls of their own,
// and buttons with style, face, caption, tooltip and a Click event.
// Failing calls throw mailclient::ObjectModelError (object_model.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addin/host/object_model.h"

namespace mailclient {

// Control types and button styles (the command bars' own numbers).
inline constexpr int kControlButton = 1;
inline constexpr int kControlPopup = 10;
inline constexpr int kButtonIconAndCaption = 3;

// A button face: width × height pixels, ARGB, row by row. Handed over
// directly, so nobody's clipboard is touched on the way.
struct FacePicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};

class CommandBarControl;

class ButtonEvents {
 public:
  virtual Result Click(CommandBarControl& control, bool& cancelDefault) = 0;

 protected:
  ~ButtonEvents() = default;
};

class CommandBarControls {
 public:
  virtual ~CommandBarControls() = default;
  virtual int Count() const = 0;
  virtual std::shared_ptr<CommandBarControl> At(int index) const = 0;  // 1-based
  // Adds a control of type before the control at position before (1 to
  // Count() + 1; 0 appends). A temporary control disappears when the mail
  // client ends. Throws for a position outside that range.
  virtual std::shared_ptr<CommandBarControl> Add(int type, int before, bool temporary) = 0;
};

class CommandBarControl {
 public:
  virtual ~CommandBarControl() = default;
  virtual int Id() const = 0;
  virtual int Type() const = 0;
  // The controls of a popup; throws for any other control.
  virtual std::shared_ptr<CommandBarControls> GetControls() = 0;
  virtual void SetStyle(int style) = 0;
  virtual void SetFaceId(int faceId) = 0;
  virtual void SetPicture(const FacePicture& picture) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetTooltip(const std::string& tooltip) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // Click sinks of a button (cookies as for the application's events).
  virtual int Advise(ButtonEvents* sink) = 0;
  virtual void Unadvise(int cookie) = 0;
};

class CommandBar {
 public:
  virtual ~CommandBar() = default;
  virtual std::string Name() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual std::shared_ptr<CommandBarControls> GetControls() = 0;
};

class CommandBars {
 public:
  virtual ~CommandBars() = default;
  // The bar of that name; throws when there is none.
  virtual std::shared_ptr<CommandBar> Item(const std::string& name) = 0;
};

}  // namespace mailclient
