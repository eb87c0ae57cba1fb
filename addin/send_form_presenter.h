#pragma once
// The send form without widgets: the recipient entries and the chosen one,
// the message (at most 160 characters, the Enter key adds nothing), its
// counter, the flash choice, whether Send may be pressed, and what a send
// passes on. SendFromForm is the send itself.
#include <string>
#include <vector>

#include "addin/addin_services.h"
#include "addin/recipient_list.h"

namespace dorvane {

class SendFormPresenter {
 public:
  explicit SendFormPresenter(std::vector<RecipientEntry> entries);

  const std::vector<RecipientEntry>& Entries() const { return entries_; }
  int Selected() const { return selected_; }  // -1 with no entries
  void Select(int index);

  // Takes the message as typed, cut to 160 characters.
  void SetMessage(const std::string& utf8);
  const std::string& Message() const { return message_; }
  void Clear() { message_.clear(); }
  std::string CounterText() const;  // "<length> character(s)"
  void SetFlash(bool flash) { flash_ = flash; }
  bool Flash() const { return flash_; }

  // Send needs a chosen recipient and no send of this form still waiting.
  bool CanSend() const { return selected_ >= 0 && !sending_; }
  void SetSending(bool sending) { sending_ = sending; }
  bool Sending() const { return sending_; }

  struct Request {
    std::string recipient;  // "[SMS:" + number + "]"
    std::string name;       // for the Sent Items copy
    std::string text;
    bool flash = false;
  };
  Request MakeRequest() const;

 private:
  std::vector<RecipientEntry> entries_;
  int selected_ = -1;
  std::string message_;
  bool flash_ = false;
  bool sending_ = false;
};

// After the program has answered result: files the copy ("@SMS@ sent",
// "@SMS@ pending" or "@SMS@ failed"), then logs and shows that subject. A copy that cannot be
// filed is logged on its own and changes nothing else. Returns the subject.
std::string FileAndReport(HandOver& handOver, const SendFormPresenter::Request& request, int result);
// The whole send: the program, then FileAndReport.
std::string SendFromForm(HandOver& handOver, const SendFormPresenter::Request& request);

}  // namespace dorvane
