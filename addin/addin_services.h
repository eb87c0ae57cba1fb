#pragma once
// The services the add-in's events and its send form rely on: sending
// through the program, filing the Sent Items copy and writing the session
// log. HandOver is what they call; AddinServices is the real one (tests
// give the events a recording fake instead).
#include <functional>
#include <memory>
#include <string>

#include "addin/host/object_model.h"
#include "addin/host/registry.h"

namespace dorvane {

class HandOver {
 public:
  virtual ~HandOver() = default;
  // 0 sent; anything else failed (-1: refused or not started).
  virtual int SendThroughMainProgram(const std::string& message, const std::string& recipient, bool flash) = 0;
  // Throws when the object model fails.
  virtual void SaveToSentItems(const std::string& to, const std::string& subject, const std::string& body) = 0;
  // Appends a line to the program's session log; with show, also shows the
  // text in a box (even when no line could be written).
  virtual void WriteSessionLog(const std::string& text, bool show) = 0;
};

class AddinServices : public HandOver {
 public:
  using ShowBox = std::function<void(const std::string& text)>;
  using ApplicationSource = std::function<std::shared_ptr<mailclient::Application>()>;
  // registryPath: the registry stand-in's file (empty: the default path,
  // looked up at each use); box: how a box is shown;
  // application: the connected application, for Sent Items (the first one
  // given is kept for every later copy, as the add-in's own reference).
  AddinServices(std::string registryPath, ShowBox box, ApplicationSource application);

  int SendThroughMainProgram(const std::string& message, const std::string& recipient, bool flash) override;
  void SaveToSentItems(const std::string& to, const std::string& subject, const std::string& body) override;
  void WriteSessionLog(const std::string& text, bool show) override;

  // Sends now waiting for the program (a nested wait may start another).
  int SendsWaiting() const { return sendsWaiting_; }
  // Lets go of the kept application.
  void ReleaseApplication() { sentItemsApplication_.reset(); }

 private:
  winreg::Registry Registry() const;

  std::string registryPath_;
  ShowBox box_;
  ApplicationSource application_;
  std::shared_ptr<mailclient::Application> sentItemsApplication_;
  int sendsWaiting_ = 0;
};

}  // namespace dorvane
