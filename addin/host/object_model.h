#pragma once
// The parts of the mail client's object model that the add-in uses, as
// abstract interfaces: the application with its events Startup and
// Reminder, the session namespace with its default folders, folders and
// their items, and the active explorer's command bars (command_bars.h).
//
// The host implements these interfaces; the add-in library only calls them.
// Texts are UTF-8. A failing call throws ObjectModelError (a std::exception,
// so the library can catch it without sharing our type information). Event
// handlers of the add-in never throw back into the host: they return a
// result code instead, as the mail client's event sinks do.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace mailclient {

class CommandBars;

class ObjectModelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Result codes of event handlers.
using Result = int32_t;
inline constexpr Result kOk = 0;
inline constexpr Result kFailed = static_cast<Result>(0x80004005);

// Default folder numbers (the mail client's own numbering).
inline constexpr int kFolderSentMail = 5;
inline constexpr int kFolderContacts = 10;

// One item of a folder: a contact, a distribution list, an appointment, a
// task, a post or a mail. Properties are reached by name, as a late-bound
// caller reaches them: an item without the named property throws.
class Item {
 public:
  virtual ~Item() = default;
  virtual std::string Get(const std::string& property) const = 0;
  virtual void Set(const std::string& property, const std::string& value) = 0;
  // The item's default value (its Subject, as a late-bound caller sees it).
  virtual std::string DefaultValue() const = 0;
  // Writes the item to its store; a saved item has an EntryID.
  virtual void Save() = 0;
};

class Items {
 public:
  virtual ~Items() = default;
  virtual int Count() const = 0;
  virtual std::shared_ptr<Item> At(int index) const = 0;  // 1-based; throws when out of range
  // A new unsaved item of the given message class ("IPM.Post", ...).
  virtual std::shared_ptr<Item> Add(const std::string& messageClass) = 0;
};

class Folder {
 public:
  virtual ~Folder() = default;
  virtual std::shared_ptr<Items> GetItems() = 0;
};

class Namespace {
 public:
  virtual ~Namespace() = default;
  virtual std::shared_ptr<Folder> GetDefaultFolder(int folder) = 0;
  // A saved item by its EntryID; throws when there is none.
  virtual std::shared_ptr<Item> GetItemFromID(const std::string& entryId) = 0;
};

class Explorer {
 public:
  virtual ~Explorer() = default;
  virtual std::shared_ptr<CommandBars> GetCommandBars() = 0;
};

// The add-in's sink for the application's events.
class ApplicationEvents {
 public:
  virtual Result Startup() = 0;
  virtual Result Reminder(Item& item) = 0;

 protected:
  ~ApplicationEvents() = default;
};

class Application {
 public:
  virtual ~Application() = default;
  virtual std::shared_ptr<Namespace> GetNamespace(const std::string& type) = 0;  // "MAPI"
  // Throws when no explorer window is open.
  virtual std::shared_ptr<Explorer> ActiveExplorer() = 0;
  // Event sinks: Advise returns a cookie for Unadvise. A sink stays
  // registered until it is unadvised; it must be before its code goes away.
  virtual int Advise(ApplicationEvents* sink) = 0;
  virtual void Unadvise(int cookie) = 0;
};

}  // namespace mailclient
