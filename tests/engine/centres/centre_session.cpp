/*
 * Implements the CentreSession fixture. SetUp shortens pauses and reply time-outs, and copies the
 * language file into a fresh temporary directory. It points the globals Language, fDB and
 * DebugMode at the fixture's own objects, then builds the serial link, the internet link and the
 * sender. TearDown destroys these in reverse order and restores every global and scale, so later
 * tests start unaffected. StartModem must run before Device, Modem or Simulator are used, because
 * those dereference the modem and simulator it creates.
 */
#include "tests/engine/centres/centre_session.h"

#include <fstream>
#include <iterator>

#include "common/globals.h"
#include "common/session_log.h"
#include "engine/centres/dialup_connection.h"
#include "platform/wait.h"
#include "storage/records.h"

namespace centres {

namespace {

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

void CentreSession::SetUp() {
  platform::SetPauseScale(0.01);
  SetCentreReplyTimeoutScale(0.01);
  dir_ = std::make_unique<testsupport::TempDir>();
  // A copy: the translator appends keys it misses to its file.
  dir_->Write("language.csv", ReadFileBytes(testsupport::SourceDir() + "/data/language.csv"));
  language_.LoadLanguageFile(dir_->File("language.csv"));
  language_.SetLanguage(1);
  Language = &language_;
  DebugMode = true;
  fDB = &db_;
  OpenDatabases();
  link_ = std::make_unique<TSerialCom>(0);
  inet_ = std::make_unique<TINETCom>(0);
  // The sender is given raw pointers to the link and the internet link, so it is built after them.
  sender_ = std::make_unique<TSMSSender>(link_.get(), inet_.get(), 0);
}

void CentreSession::TearDown() {
  // The sender goes first, since it holds pointers to the links reset next. The temporary
  // directory goes last, after everything that may write into it.
  sender_.reset();
  inet_.reset();
  link_.reset();
  simulator_.reset();
  fDB = nullptr;
  Language = nullptr;
  AppTerminating = false;
  DebugMode = false;
  ClearSecrets();
  SetCentreReplyTimeoutScale(1.0);
  platform::SetPauseScale(1.0);
  dir_.reset();
}

void CentreSession::AddService(const std::string& capability) {
  TPagerService service;
  service.ServiceName = kService;
  service.AccessID = "0800555";
  service.AccessPassword = "secret";
  service.Parameter1 = kComSettings;
  service.Capability = capability;
  ASSERT_EQ(DBAddRecord(fDB->DBPagerService, service), DBResult::Done);
}

void CentreSession::StartModem(std::shared_ptr<peers::PeerHandler> centre,
                               const std::string& dialResult) {
  modem_ = std::make_shared<peers::DialupModem>(std::move(centre), dialResult);
  simulator_ = std::make_unique<peers::PtySimulator>(modem_);
}

std::string CentreSession::SessionLogText() const { return ReadFileBytes(SessionLogPath()); }

int CentreSession::ConnectionsEnded() const {
  const std::string log = SessionLogText();
  const std::string trace = "void TSMSSender::TerminatePagerService()";
  int count = 0;
  // Each search restarts one character after the previous match, so every trace line is counted:
  // two ended dial-ups give 2.
  for (size_t at = log.find(trace); at != std::string::npos; at = log.find(trace, at + 1)) ++count;
  return count;
}

std::string CentreSession::Result(const std::string& key, const std::string& what) {
  return GetMsgText(key) + " => " + what;
}

}  // namespace centres
