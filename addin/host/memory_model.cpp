/*
 * An in-memory implementation of the mail client's object model. ItemRecord holds an item's
 * properties as ordered name and value pairs with case-insensitive lookup. MemoryStore owns the
 * folders, each created on first access, and their shared records. The wrapper objects (items,
 * item lists, folders, namespace, explorer) are made afresh on each call and point into the store
 * or the bars instead of copying them. Command bars form a tree of MemoryControls.
 * MemoryApplication owns the store and the bars and sends Startup, reminder and click events to
 * the sinks advised under each cookie.
 */
#include "addin/host/memory_model.h"

#include <algorithm>
#include <cstdio>

namespace mailclient {

namespace {

// Case-insensitive for ASCII letters only: "subject" equals "Subject", and any other byte must
// match exactly.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
           return lower(x) == lower(y);
         });
}

bool StartsWithName(const std::string& text, const std::string& prefix) {
  // Lets "ipm.contact.custom" count as a contact class.
  return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

// The lists are function statics, so the reference MemoryItem keeps in kind_ stays valid for the
// whole run. Prefixes are tried in this order, and a class matching none gets an empty list.
const std::vector<std::string>& PropertiesOfClass(const std::string& messageClass) {
  static const std::vector<std::string> contact = {"FileAs", "FullName", "MobileTelephoneNumber", "Email1Address"};
  static const std::vector<std::string> distList = {"DLName"};
  static const std::vector<std::string> appointment = {"Location", "Start", "ReminderSet"};
  static const std::vector<std::string> task = {"DueDate", "Status"};
  static const std::vector<std::string> mail = {"To", "CC"};
  static const std::vector<std::string> none;
  if (StartsWithName(messageClass, "IPM.Contact")) return contact;
  if (StartsWithName(messageClass, "IPM.DistList")) return distList;
  if (StartsWithName(messageClass, "IPM.Appointment")) return appointment;
  if (StartsWithName(messageClass, "IPM.Task")) return task;
  if (StartsWithName(messageClass, "IPM.Note")) return mail;
  return none;  // IPM.Post and the rest: the common properties only
}

class MemoryItem : public Item {
 public:
  // The item shares the record with the store, so a Set is visible at once to every other item
  // made from the same record.
  MemoryItem(MemoryFolder* folder, std::shared_ptr<ItemRecord> record)
      : folder_(folder), record_(std::move(record)), kind_(PropertiesOfClass(record_->Value("MessageClass"))) {}

  std::string Get(const std::string& property) const override {
    // A supported property that is absent reads as an empty string.
    Check(property);
    return record_->Value(property);
  }
  void Set(const std::string& property, const std::string& value) override {
    Check(property);
    // EntryID can be read but never set through an item.
    if (SameName(property, "EntryID")) throw ObjectModelError("The property EntryID cannot be set");
    record_->SetValue(property, value);
  }
  std::string DefaultValue() const override { return record_->Value("Subject"); }
  // The first save gives the record an EntryID and its folder name and appends it to the folder.
  // Later saves only recheck the folder, because changes already live in the shared record.
  void Save() override {
    if (!folder_) throw ObjectModelError("The item has no folder");
    if (folder_->rejectSaves) throw ObjectModelError("The folder \"" + folder_->Name() + "\" cannot be written");
    if (!record_->saved) {
      record_->SetValue("EntryID", folder_->Store().NextEntryId());
      record_->folderName = folder_->Name();
      record_->saved = true;
      folder_->Records().push_back(record_);
    }
  }

 private:
  // Accepts the four common properties plus those of the item's class; setting "Location" on a
  // contact, for example, throws.
  void Check(const std::string& property) const {
    for (const char* common : {"Subject", "Body", "MessageClass", "EntryID"})
      if (SameName(property, common)) return;
    for (const auto& name : kind_)
      if (SameName(property, name)) return;
    throw ObjectModelError("The object does not support the property " + property);
  }

  MemoryFolder* folder_;
  std::shared_ptr<ItemRecord> record_;
  const std::vector<std::string>& kind_;
};

class MemoryItems : public Items {
 public:
  explicit MemoryItems(MemoryFolder& folder) : folder_(folder) {}
  // Reads the folder live, so Count grows as items are saved into it.
  int Count() const override { return static_cast<int>(folder_.Records().size()); }
  std::shared_ptr<Item> At(int index) const override {
    // Indexes are 1-based; 0 or Count()+1 throws.
    if (index < 1 || index > Count()) throw ObjectModelError("Array index out of bounds");
    return MakeItem(&folder_, folder_.Records()[index - 1]);
  }
  // The new record is unsaved and belongs to no folder's list until its item's Save appends it.
  std::shared_ptr<Item> Add(const std::string& messageClass) override {
    auto record = std::make_shared<ItemRecord>();
    record->SetValue("MessageClass", messageClass);
    return MakeItem(&folder_, record);
  }

 private:
  MemoryFolder& folder_;
};

class MemoryFolderObject : public mailclient::Folder {
 public:
  explicit MemoryFolderObject(MemoryFolder& folder) : folder_(folder) {}
  std::shared_ptr<Items> GetItems() override { return std::make_shared<MemoryItems>(folder_); }

 private:
  MemoryFolder& folder_;
};

class MemoryNamespace : public Namespace {
 public:
  explicit MemoryNamespace(MemoryStore& store) : store_(store) {}
  std::shared_ptr<mailclient::Folder> GetDefaultFolder(int folder) override {
    // Only folders the store already holds are served; the constructor creates the four standard
    // ones.
    if (!store_.HasFolder(folder)) throw ObjectModelError("The folder " + std::to_string(folder) + " does not exist");
    return std::make_shared<MemoryFolderObject>(store_.Folder(folder));
  }
  // Finds only saved records. The folder is matched by name, and when no standard folder matches
  // it stays null, so a later Save on the item throws.
  std::shared_ptr<Item> GetItemFromID(const std::string& entryId) override {
    auto record = store_.FindByEntryId(entryId);
    if (!record) throw ObjectModelError("The item " + entryId + " was not found");
    MemoryFolder* folder = nullptr;
    for (int number : {kFolderSentMail, kFolderContacts, kFolderCalendar, kFolderTasks})
      if (store_.HasFolder(number) && store_.Folder(number).Name() == record->folderName)
        folder = &store_.Folder(number);
    return MakeItem(folder, record);
  }

 private:
  MemoryStore& store_;
};

class MemoryExplorer : public Explorer {
 public:
  explicit MemoryExplorer(std::shared_ptr<MemoryBars> bars) : bars_(std::move(bars)) {}
  std::shared_ptr<CommandBars> GetCommandBars() override { return bars_; }

 private:
  std::shared_ptr<MemoryBars> bars_;
};

const char* FolderName(int number) {
  switch (number) {
    case kFolderSentMail: return "Sent Items";
    case kFolderContacts: return "Contacts";
    case kFolderCalendar: return "Calendar";
    case kFolderTasks: return "Tasks";
    // Any other number gets the generic name "Folder".
    default: return "Folder";
  }
}

}  // namespace

std::string ItemRecord::Value(const std::string& name) const {
  // Returns the first case-insensitive match, or an empty string when absent.
  for (const auto& [key, value] : properties)
    if (SameName(key, name)) return value;
  return "";
}

void ItemRecord::SetValue(const std::string& name, const std::string& value) {
  // An existing key keeps its first spelling and position; a new key goes at the end.
  for (auto& [key, old] : properties)
    if (SameName(key, name)) {
      old = value;
      return;
    }
  properties.emplace_back(name, value);
}

std::shared_ptr<Item> MakeItem(MemoryFolder* folder, std::shared_ptr<ItemRecord> record) {
  return std::make_shared<MemoryItem>(folder, std::move(record));
}

MemoryStore::MemoryStore() {
  // Touching each number creates it, so HasFolder is true for these four from the start.
  for (int number : {kFolderSentMail, kFolderContacts, kFolderCalendar, kFolderTasks}) Folder(number);
}

MemoryFolder& MemoryStore::Folder(int number) {
  auto& slot = folders_[number];
  // Created on first use. Each folder lives in its own unique_ptr, so references to it stay valid
  // when more folders are added.
  if (!slot) slot = std::make_unique<MemoryFolder>(*this, FolderName(number));
  return *slot;
}

std::shared_ptr<ItemRecord> MemoryStore::FindByEntryId(const std::string& entryId) const {
  for (const auto& [number, folder] : folders_)
    for (const auto& record : folder->Records())
      if (record->saved && record->Value("EntryID") == entryId) return record;
  return nullptr;
}

std::string MemoryStore::NextEntryId() {
  char id[40];
  // Eight zeros, then the counter as sixteen upper-case hex digits: counter 5 gives
  // "000000000000000000000005". The counter only grows, so ids are not reused.
  std::snprintf(id, sizeof id, "00000000%016X", nextEntryId_++);
  return id;
}

std::shared_ptr<ItemRecord> MemoryStore::AddItem(int folder, std::vector<std::pair<std::string, std::string>> properties) {
  auto record = std::make_shared<ItemRecord>();
  record->properties = std::move(properties);
  MemoryFolder& f = Folder(folder);
  // Overwrites any EntryID passed in. The record is saved and listed in its folder at once, with
  // no Save call.
  record->SetValue("EntryID", NextEntryId());
  record->folderName = f.Name();
  record->saved = true;
  f.Records().push_back(record);
  return record;
}

std::shared_ptr<ItemRecord> MemoryStore::AddContact(const std::string& fileAs, const std::string& mobile) {
  // Subject duplicates FileAs, as LoadMailbox does for a contact without a subject.
  return AddItem(kFolderContacts, {{"MessageClass", "IPM.Contact"},
                                   {"Subject", fileAs},
                                   {"FileAs", fileAs},
                                   {"MobileTelephoneNumber", mobile}});
}

std::shared_ptr<ItemRecord> MemoryStore::AddDistList(const std::string& name) {
  return AddItem(kFolderContacts, {{"MessageClass", "IPM.DistList"}, {"Subject", name}, {"DLName", name}});
}

std::shared_ptr<ItemRecord> MemoryStore::AddAppointment(const std::string& subject, const std::string& location,
                                                        const std::string& body) {
  return AddItem(kFolderCalendar, {{"MessageClass", "IPM.Appointment"},
                                   {"Subject", subject},
                                   {"Location", location},
                                   {"Body", body},
                                   {"ReminderSet", "True"}});
}

std::shared_ptr<ItemRecord> MemoryStore::AddTask(const std::string& subject, const std::string& body) {
  return AddItem(kFolderTasks, {{"MessageClass", "IPM.Task"}, {"Subject", subject}, {"Body", body}});
}

// Command bars ------------------------------------------------------------

std::shared_ptr<CommandBarControl> MemoryControls::At(int index) const {
  // 1-based, like the other collections.
  if (index < 1 || index > Count()) throw ObjectModelError("Invalid index");
  return controls_[index - 1];
}

std::shared_ptr<CommandBarControl> MemoryControls::Add(int type, int before, bool temporary) {
  // Position is checked before type. Both 0 and Count()+1 append, and 1 inserts first: with three
  // controls, before=2 places the new one second.
  if (before < 0 || before > Count() + 1) throw ObjectModelError("Invalid position for the new control");
  if (type != kControlButton && type != kControlPopup) throw ObjectModelError("Invalid control type");
  // Every added control gets id 1; the temporary flag is only stored.
  auto control = std::make_shared<MemoryControl>(1, type);
  control->temporary = temporary;
  const size_t at = before == 0 ? controls_.size() : static_cast<size_t>(before - 1);
  controls_.insert(controls_.begin() + static_cast<long>(at), control);
  return control;
}

MemoryControl::MemoryControl(int id, int type, std::string caption)
    : id_(id), type_(type), caption_(std::move(caption)) {
  // Only a popup gets a child list, so Children() being null means not a popup, and GetControls
  // throws for it.
  if (type_ == kControlPopup) children_ = std::make_shared<MemoryControls>();
}

std::shared_ptr<CommandBarControls> MemoryControl::GetControls() {
  if (!children_) throw ObjectModelError("The control " + std::to_string(id_) + " has no controls");
  return children_;
}

int MemoryControl::Advise(ButtonEvents* sink) {
  // Cookies come from a counter that only grows, so an unadvised cookie is never handed out again.
  if (type_ != kControlButton) throw ObjectModelError("Only a button has a Click event");
  sinks_[nextCookie_] = sink;
  return nextCookie_++;
}

void MemoryControl::Unadvise(int cookie) { sinks_.erase(cookie); }

Result MemoryControl::Click() {
  Result first = kOk;
  // A sink may unadvise (or another may advise) while it runs: walk a copy.
  const auto sinks = sinks_;
  for (const auto& [cookie, sink] : sinks) {
    // Skips a sink unadvised by an earlier sink during this walk; a sink advised during the walk
    // is not called until the next Click.
    if (!sinks_.count(cookie)) continue;
    bool cancel = false;
    const Result r = sink->Click(*this, cancel);
    // The first result that is not kOk is returned; later sinks still run.
    if (first == kOk) first = r;
  }
  return first;
}

std::shared_ptr<CommandBar> MemoryBars::Item(const std::string& name) {
  // Matched case-insensitively, unlike the tool bar's lookup of "Standard".
  for (const auto& bar : bars)
    if (SameName(bar->Name(), name)) return bar;
  throw ObjectModelError("The command bar \"" + name + "\" does not exist");
}

// One "Standard" bar holding a "Ne&w" popup with four buttons, followed by Print and Delete, plus
// an empty "Advanced" bar.
std::shared_ptr<MemoryBars> StandardCommandBars() {
  auto bars = std::make_shared<MemoryBars>();
  auto standard = std::make_shared<MemoryBar>("Standard");
  auto newPopup = std::make_shared<MemoryControl>(1874, kControlPopup, "Ne&w");
  auto& items = newPopup->Children()->List();
  items.push_back(std::make_shared<MemoryControl>(1754, kControlButton, "&Mail Message"));
  items.push_back(std::make_shared<MemoryControl>(1106, kControlButton, "&Appointment"));
  items.push_back(std::make_shared<MemoryControl>(1992, kControlButton, "&Contact"));
  items.push_back(std::make_shared<MemoryControl>(1757, kControlButton, "&Task"));
  auto& top = standard->Controls()->List();
  top.push_back(newPopup);
  top.push_back(std::make_shared<MemoryControl>(2521, kControlButton, "&Print"));
  top.push_back(std::make_shared<MemoryControl>(478, kControlButton, "&Delete"));
  bars->bars.push_back(standard);
  bars->bars.push_back(std::make_shared<MemoryBar>("Advanced"));
  return bars;
}

namespace {
// Depth-first through popups, comparing the caption exactly, ampersands included.
std::shared_ptr<MemoryControl> FindIn(const MemoryControls& controls, const std::string& caption) {
  for (const auto& c : controls.List()) {
    if (c->Caption() == caption) return c;
    if (c->Children())
      if (auto found = FindIn(*c->Children(), caption)) return found;
  }
  return nullptr;
}
}  // namespace

std::shared_ptr<MemoryControl> FindControlByCaption(const MemoryBars& bars, const std::string& caption) {
  // Bars are searched in order and the first match wins.
  for (const auto& bar : bars.bars)
    if (auto found = FindIn(*bar->Controls(), caption)) return found;
  return nullptr;
}

// The application -------------------------------------------------------------

MemoryApplication::MemoryApplication() : bars(StandardCommandBars()) {}

std::shared_ptr<Namespace> MemoryApplication::GetNamespace(const std::string& type) {
  // Only "MAPI" is accepted, in any case; each call wraps the same store.
  if (!SameName(type, "MAPI")) throw ObjectModelError("Unknown namespace type " + type);
  return std::make_shared<MemoryNamespace>(store_);
}

std::shared_ptr<Explorer> MemoryApplication::ActiveExplorer() {
  // Throws once bars has been reset to null.
  if (!bars) throw ObjectModelError("No explorer window is open");
  return std::make_shared<MemoryExplorer>(bars);
}

int MemoryApplication::Advise(ApplicationEvents* sink) {
  sinks_[nextCookie_] = sink;
  return nextCookie_++;
}

void MemoryApplication::Unadvise(int cookie) { sinks_.erase(cookie); }

// Uses the same copy-and-recheck walk as Click, returning the first result that is not kOk.
Result MemoryApplication::FireStartup() {
  Result first = kOk;
  const auto sinks = sinks_;
  for (const auto& [cookie, sink] : sinks) {
    if (!sinks_.count(cookie)) continue;
    const Result r = sink->Startup();
    if (first == kOk) first = r;
  }
  return first;
}

Result MemoryApplication::FireReminder(const std::shared_ptr<ItemRecord>& record) {
  // The folder is found by the record's folder name; it stays null when none matches, and a Save
  // on the item then throws.
  MemoryFolder* folder = nullptr;
  for (int number : {kFolderSentMail, kFolderContacts, kFolderCalendar, kFolderTasks})
    if (store_.HasFolder(number) && store_.Folder(number).Name() == record->folderName)
      folder = &store_.Folder(number);
  Result first = kOk;
  const auto sinks = sinks_;
  for (const auto& [cookie, sink] : sinks) {
    if (!sinks_.count(cookie)) continue;
    // Each sink gets its own item wrapper, all over the same shared record.
    auto item = MakeItem(folder, record);
    const Result r = sink->Reminder(*item);
    if (first == kOk) first = r;
  }
  return first;
}

}  // namespace mailclient
