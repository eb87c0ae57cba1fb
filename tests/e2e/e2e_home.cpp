// The end-to-end scripts' hands on the storage: makes a configured
// ApplicationDir (databases written by the program's own storage code, so
// their format can never drift from what the program reads) and prints the
// message store back.
//
//   velmira_e2e_home setup DIR GATEWAY_HOST
//   velmira_e2e_home sent DIR TEXT...
//   velmira_e2e_home sent-by-gateway DIR TEXT...
//   velmira_e2e_home messages DIR
//
// "sent" files one sent message per text (a second apart, in that order)
// and gives the folder tree a folder of the user's own, "Work";
// "sent-by-gateway" does the same with the gateway's message ID in their
// result texts, so a listing of Sent asks for their delivery reports.
//
// "messages" prints one line per record, oldest first:
// ID <tab> Folder <tab> Sent <tab> Type <tab> Recipient <tab> text, the text's
// line ends written as "\n".
#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "common/globals.h"
#include "platform/core/file_util.h"
#include "storage/databases.h"
#include "storage/message_store.h"
#include "tests/support/database_home.h"
#include "tests/support/gateway_service.h"

namespace {

const char* const kGateway = "Test Gateway";

bool Setup(const std::string& gatewayHost) {
  testsupport::OpenFreshDatabases();
  const TPagerService s = testsupport::LoopbackGatewayService(kGateway, gatewayHost, "tester");
  TSystemConfig c;
  c.ID = kSystemConfigKey;
  c.LinkType = ltInternet;
  c.SMSCentral = kGateway;
  c.MobilePhoneSpeed = "9600";
  c.CommPort = "(None)";
  c.FirstRun = 1;  // set up already: no first-start wizard
  const bool ok = DBAddRecord(fDB->DBPagerService, s) == DBResult::Done &&
                  DBAddRecord(fDB->DBConfiguration, c) == DBResult::Done;
  testsupport::CloseFreshDatabases();
  return ok;
}

// The SYSTEM record names the phone's device (the Messages tab then offers
// Synchronize Inbox).
bool SetPhonePort(const std::string& device) {
  fDB = new TfDB;
  OpenDatabases();
  TSystemConfig c;
  bool ok = DBGetRecord(fDB->DBConfiguration, kSystemConfigKey, c) == DBResult::Done;
  c.MobilePort = device;
  ok = ok && DBUpdateRecord(fDB->DBConfiguration, kSystemConfigKey, c) == DBResult::Done;
  delete fDB;
  fDB = nullptr;
  return ok;
}

// receipt: the result text each one is filed with.
bool FileSent(const std::vector<std::string>& texts, const std::string& receipt) {
  fDB = new TfDB;
  OpenDatabases();
  bool ok = true;
  for (size_t i = 0; i < texts.size() && ok; ++i) {
    const std::string second = std::to_string(10 + i);
    DBResult outcome = DBResult::Error;
    AddMessageToDB("202612171000" + second, "Bert", {texts[i]}, mtText, "Sent", &outcome, receipt);
    ok = outcome == DBResult::Done;
  }
  delete fDB;
  fDB = nullptr;
  return ok && platform::ReplaceFileAtomically(
                   ApplicationDir + "Folders.DB",
                   "Messages\r\n\tInbox\r\n\tOutbox\r\n\tSent\r\n\tFailed\r\n\tFolders\r\n\t\tWork\r\n");
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch == '\r') continue;
    if (ch == '\n')
      out += "\\n";
    else if (ch == '\t')
      out += "\\t";
    else
      out += ch;
  }
  return out;
}

void PrintMessages() {
  fDB = new TfDB;
  OpenDatabases();
  for (const std::string& key : fDB->DBMessages.GetRecordList()) {
    TMessageType m;
    DBGetRecord(fDB->DBMessages, key, m);
    std::string text;
    const auto lines = GetMessageLines(key, std::min(m.NbrMsgLines, TMessageType::kMaxLines));
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    std::cout << m.ID << '\t' << m.Folder << '\t' << m.Sent << '\t' << m.Type << '\t' << m.Recipient << '\t'
              << Escaped(text) << '\n';
  }
  delete fDB;
  fDB = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2 || (args[0] == "setup" && args.size() != 3) || (args[0] == "messages" && args.size() != 2)) {
    std::cerr << "usage: velmira_e2e_home setup DIR GATEWAY_HOST | sent DIR TEXT... | sent-by-gateway DIR TEXT... | "
                 "messages DIR | phone DIR DEVICE\n";
    return 2;
  }
  ApplicationDir = args[1];
  if (ApplicationDir.back() != '/') ApplicationDir += '/';
  try {
    if (args[0] == "setup") return Setup(args[2]) ? 0 : 1;
    if (args[0] == "phone" && args.size() == 3) return SetPhonePort(args[2]) ? 0 : 1;
    if (args[0] == "sent") return FileSent(std::vector<std::string>(args.begin() + 2, args.end()), "Message sent") ? 0 : 1;
    if (args[0] == "sent-by-gateway")
      return FileSent(std::vector<std::string>(args.begin() + 2, args.end()), "Message sent MsgID=4711") ? 0 : 1;
    if (args[0] == "messages") {
      PrintMessages();
      return 0;
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  std::cerr << "unknown command " << args[0] << '\n';
  return 2;
}
