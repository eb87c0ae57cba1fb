#pragma once
// An in-memory mail client behind the object-model interfaces: the host
// program's mailbox and the tests' fake. It behaves as the real object model
// does where the add-in depends on it:
// - an item offers the properties of its kind, chosen by its message class
//   when the item object is made: reading a contact's mobile number from a
//   distribution list, or a task's Location, throws; a post item has no To
//   until it is fetched again after its class was changed to a mail;
// - a new item enters its folder when it is first saved, and gets an EntryID;
// - command-bar controls are found by id, popups hold controls of their own,
//   Add takes a position from 1 to Count() + 1.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/host/command_bars.h"
#include "addin/host/object_model.h"

namespace mailclient {

// One stored item, shared by every item object that shows it.
struct ItemRecord {
  std::vector<std::pair<std::string, std::string>> properties;  // in the order first set
  std::string folderName;  // the folder it lives in (set when saved)
  bool saved = false;
  std::string Value(const std::string& name) const;
  void SetValue(const std::string& name, const std::string& value);
};

class MemoryStore;

class MemoryFolder {
 public:
  MemoryFolder(MemoryStore& store, std::string name) : store_(store), name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  std::vector<std::shared_ptr<ItemRecord>>& Records() { return records_; }
  const std::vector<std::shared_ptr<ItemRecord>>& Records() const { return records_; }
  // Saving into this folder throws while set (a store that refuses writes).
  bool rejectSaves = false;
  MemoryStore& Store() { return store_; }

 private:
  MemoryStore& store_;
  std::string name_;
  std::vector<std::shared_ptr<ItemRecord>> records_;
};

// The mailbox: default folders by number, items by EntryID.
class MemoryStore {
 public:
  MemoryStore();
  MemoryFolder& Folder(int number);  // made on first use
  bool HasFolder(int number) const { return folders_.count(number) > 0; }
  void RemoveFolder(int number) { folders_.erase(number); }
  std::shared_ptr<ItemRecord> FindByEntryId(const std::string& entryId) const;
  std::string NextEntryId();
  // Adds a saved item to a folder (for filling the mailbox).
  std::shared_ptr<ItemRecord> AddItem(int folder, std::vector<std::pair<std::string, std::string>> properties);

  // Filling helpers: a contact (with or without a mobile number), a
  // distribution list, an appointment with a location, a task.
  std::shared_ptr<ItemRecord> AddContact(const std::string& fileAs, const std::string& mobile);
  std::shared_ptr<ItemRecord> AddDistList(const std::string& name);
  std::shared_ptr<ItemRecord> AddAppointment(const std::string& subject, const std::string& location,
                                             const std::string& body);
  std::shared_ptr<ItemRecord> AddTask(const std::string& subject, const std::string& body);

 private:
  std::map<int, std::unique_ptr<MemoryFolder>> folders_;
  int nextEntryId_ = 1;
};

// Folder numbers of the mailbox beyond the two the add-in uses.
inline constexpr int kFolderCalendar = 9;
inline constexpr int kFolderTasks = 13;

// An item object over a record (its kind fixed by the class it had when made).
std::shared_ptr<Item> MakeItem(MemoryFolder* folder, std::shared_ptr<ItemRecord> record);

// Command bars ------------------------------------------------------------

class MemoryControl;

class MemoryControls : public CommandBarControls {
 public:
  int Count() const override { return static_cast<int>(controls_.size()); }
  std::shared_ptr<CommandBarControl> At(int index) const override;
  std::shared_ptr<CommandBarControl> Add(int type, int before, bool temporary) override;
  std::vector<std::shared_ptr<MemoryControl>>& List() { return controls_; }
  const std::vector<std::shared_ptr<MemoryControl>>& List() const { return controls_; }

 private:
  std::vector<std::shared_ptr<MemoryControl>> controls_;
};

class MemoryControl : public CommandBarControl {
 public:
  MemoryControl(int id, int type, std::string caption = "");
  int Id() const override { return id_; }
  int Type() const override { return type_; }
  std::shared_ptr<CommandBarControls> GetControls() override;
  void SetStyle(int style) override { style_ = style; }
  void SetFaceId(int faceId) override { faceId_ = faceId; }
  void SetPicture(const FacePicture& picture) override { picture_ = picture; }
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  void SetTooltip(const std::string& tooltip) override { tooltip_ = tooltip; }
  void SetVisible(bool visible) override { visible_ = visible; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  int Advise(ButtonEvents* sink) override;
  void Unadvise(int cookie) override;

  // For the host and tests.
  std::shared_ptr<MemoryControls> Children() const { return children_; }
  const std::string& Caption() const { return caption_; }
  const std::string& Tooltip() const { return tooltip_; }
  int Style() const { return style_; }
  const FacePicture& Picture() const { return picture_; }
  bool Visible() const { return visible_; }
  bool Enabled() const { return enabled_; }
  bool temporary = false;
  int SinkCount() const { return static_cast<int>(sinks_.size()); }
  // Fires Click on every sink; the first failing result, or kOk.
  Result Click();

 private:
  int id_;
  int type_;
  std::string caption_, tooltip_;
  int style_ = 0;
  int faceId_ = 0;
  FacePicture picture_;
  bool visible_ = true;
  bool enabled_ = true;
  std::shared_ptr<MemoryControls> children_;  // popups only
  std::map<int, ButtonEvents*> sinks_;
  int nextCookie_ = 1;
};

class MemoryBar : public CommandBar {
 public:
  explicit MemoryBar(std::string name) : name_(std::move(name)), controls_(std::make_shared<MemoryControls>()) {}
  std::string Name() const override { return name_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  std::shared_ptr<CommandBarControls> GetControls() override { return controls_; }
  std::shared_ptr<MemoryControls> Controls() const { return controls_; }
  bool Visible() const { return visible_; }

 private:
  std::string name_;
  bool visible_ = false;
  std::shared_ptr<MemoryControls> controls_;
};

class MemoryBars : public CommandBars {
 public:
  std::shared_ptr<CommandBar> Item(const std::string& name) override;
  std::vector<std::shared_ptr<MemoryBar>> bars;
};

// The explorer's usual bars: "Standard" holding the "New" popup (id 1874)
// with its items (the last one id 1757), and a few plain buttons; "Advanced".
std::shared_ptr<MemoryBars> StandardCommandBars();
// The "&SMS" button wherever it sits in the bars, or null.
std::shared_ptr<MemoryControl> FindControlByCaption(const MemoryBars& bars, const std::string& caption);

// The application -------------------------------------------------------------

class MemoryApplication : public Application, public std::enable_shared_from_this<MemoryApplication> {
 public:
  MemoryApplication();
  std::shared_ptr<Namespace> GetNamespace(const std::string& type) override;
  std::shared_ptr<Explorer> ActiveExplorer() override;
  int Advise(ApplicationEvents* sink) override;
  void Unadvise(int cookie) override;

  MemoryStore& Store() { return store_; }
  // The explorer's bars; null means no explorer window is open.
  std::shared_ptr<MemoryBars> bars;
  int SinkCount() const { return static_cast<int>(sinks_.size()); }
  // Fire the events on every sink; the first failing result, or kOk.
  Result FireStartup();
  Result FireReminder(const std::shared_ptr<ItemRecord>& record);

 private:
  MemoryStore store_;
  std::map<int, ApplicationEvents*> sinks_;
  int nextCookie_ = 1;
};

}  // namespace mailclient
