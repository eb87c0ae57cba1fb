#include "engine/internet/inet_transfer.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "common/globals.h"
#include "common/settings.h"
#include "engine/internet/inet_com.h"
#include "platform/core/file_util.h"
#include "platform/wait.h"

namespace inet {

void EnsureCurlReady() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void ApplyCommonOptions(CURL* easy, const char* protocols, const CurlList& connectTo) {
  // A value of 0 or below would be no time at all (or none, for libcurl):
  // it takes the default.
  auto timeout = [](const char* name, int defaultMs) {
    const int ms = SettingInt(name, defaultMs);
    return static_cast<long>(ms > 0 ? ms : defaultMs);
  };
  const long connectMs = timeout(inet_settings::kConnectTimeoutMs, inet_settings::kConnectTimeoutMsDefault);
  const long transferMs = timeout(inet_settings::kTransferTimeoutMs, inet_settings::kTransferTimeoutMsDefault);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // A silent server must not hold a message in the sending state for ever.
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, transferMs);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // Another trust store (a company's or a test's own CA), never less checking.
  const std::string caFile = SettingText(inet_settings::kCaFile, "");
  if (!caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
  curl_easy_setopt(easy, CURLOPT_VERBOSE, 0L);
  if (connectTo.Get()) curl_easy_setopt(easy, CURLOPT_CONNECT_TO, connectTo.Get());
}

std::string CaFileProblem() {
  const std::string caFile = SettingText(inet_settings::kCaFile, "");
  if (caFile.empty()) return std::string();
  const std::string problem = platform::RegularFileProblem(caFile, platform::Links::Follow);
  if (problem.empty()) return std::string();
  return std::string("the CA file of the setting ") + inet_settings::kCaFile + " cannot be used: " + problem;
}

std::string ShutDownText() { return "the program is shutting down"; }

namespace {

// Whether a shut-down ends the transfer now: at once while its request has
// not gone out (nothing was handed over), else once the answer it is still
// owed has had quitWaitMs.
class QuitWait {
 public:
  QuitWait(CURL* easy, int quitWaitMs) : easy_(easy), quitWaitMs_(quitWaitMs) {}
  bool EndsNow() {
    if (!AppTerminating) return false;
    if (deadline_ < 0) {
      long sent = 0;
      const bool left = curl_easy_getinfo(easy_, CURLINFO_REQUEST_SIZE, &sent) == CURLE_OK && sent > 0;
      if (quitWaitMs_ <= 0 || !left) return true;
      deadline_ = platform::MonotonicMs() + quitWaitMs_;
    }
    return platform::MonotonicMs() >= deadline_;
  }

 private:
  CURL* easy_;
  int quitWaitMs_;
  int64_t deadline_ = -1;
};

// Drives one transfer from the event loop: the loop sleeps in the event
// dispatcher, woken by the sockets libcurl waits on, by libcurl's time-out or
// by any other event (input, repaints, the accessibility bus), each handled
// the moment it arrives while the request runs. libcurl runs again at least
// every kLongestSleepMs, for the steps it waits on no socket for.
class EventDrivenTransfer {
 public:
  EventDrivenTransfer(CURLM* multi, CURL* easy, int quitWaitMs)
      : multi_(multi), easy_(easy), quit_(easy, quitWaitMs) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
  }
  EventDrivenTransfer(const EventDrivenTransfer&) = delete;
  EventDrivenTransfer& operator=(const EventDrivenTransfer&) = delete;

  CURLcode Run() {
    if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode result = CURLE_FAILED_INIT;
    for (;;) {
      int running = 0;
      if (curl_multi_perform(multi_, &running) != CURLM_OK) break;
      if (Finished(result) || running == 0) break;
      if (quit_.EndsNow()) {
        result = CURLE_ABORTED_BY_CALLBACK;
        break;
      }
      ListenToLibcurl();
      platform::HandleNextEvents();
    }
    notifiers_.clear();
    curl_multi_remove_handle(multi_, easy_);
    return result;
  }

 private:
  static constexpr long kLongestSleepMs = 50;

  bool Finished(CURLcode& result) {
    bool done = false;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy_) {
        result = msg->data.result;
        done = true;
      }
    }
    return done;
  }

  // Notifiers for the sockets libcurl waits on now, and its time-out.
  void ListenToLibcurl() {
    notifiers_.clear();
    fd_set reads, writes, errors;
    FD_ZERO(&reads);
    FD_ZERO(&writes);
    FD_ZERO(&errors);
    int highest = -1;
    if (curl_multi_fdset(multi_, &reads, &writes, &errors, &highest) == CURLM_OK) {
      for (int fd = 0; fd <= highest; ++fd) {
        if (FD_ISSET(fd, &reads)) Listen(fd, QSocketNotifier::Read);
        if (FD_ISSET(fd, &writes)) Listen(fd, QSocketNotifier::Write);
      }
    }
    long dueMs = -1;
    if (curl_multi_timeout(multi_, &dueMs) != CURLM_OK || dueMs < 0 || dueMs > kLongestSleepMs)
      dueMs = kLongestSleepMs;
    timer_.start(static_cast<int>(dueMs));
  }

  void Listen(int fd, QSocketNotifier::Type type) {
    auto notifier = std::make_unique<QSocketNotifier>(static_cast<qintptr>(fd), type);
    QSocketNotifier* raw = notifier.get();
    // Level-triggered: silenced once it fired, so that a wait nested in an
    // event handler meanwhile does not spin on it; libcurl runs next.
    QObject::connect(raw, &QSocketNotifier::activated, raw, [raw] { raw->setEnabled(false); });
    notifiers_.push_back(std::move(notifier));
  }

  CURLM* multi_;
  CURL* easy_;
  QuitWait quit_;
  QTimer timer_;  // wakes the loop for libcurl's time-out
  std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
};

// Without an event loop on this thread (a tool, a benchmark): short polls.
CURLcode PolledTransfer(CURLM* multi, CURL* easy, int quitWaitMs) {
  if (curl_multi_add_handle(multi, easy) != CURLM_OK) return CURLE_FAILED_INIT;
  QuitWait quit(easy, quitWaitMs);
  CURLcode result = CURLE_FAILED_INIT;
  bool done = false;
  while (!done) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
        result = msg->data.result;
        done = true;
      }
    }
    if (done || running == 0) break;
    if (quit.EndsNow()) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }
  curl_multi_remove_handle(multi, easy);
  return result;
}

}  // namespace

CURLcode RunTransfer(CURLM* multi, CURL* easy, int quitWaitMs) {
  platform::WaitScope scope;
  if (!platform::OnEventThread()) return PolledTransfer(multi, easy, quitWaitMs);
  EventDrivenTransfer transfer(multi, easy, quitWaitMs);
  return transfer.Run();
}

namespace {
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}
}  // namespace

std::string EnvironmentProxyFor(const std::string& scheme) {
  const std::string lower = scheme + "_proxy";
  std::string proxy = Env(lower.c_str());
  // libcurl reads http_proxy in lower case only.
  if (proxy.empty() && scheme != "http") proxy = Env(Upper(lower).c_str());
  if (proxy.empty()) proxy = Env("all_proxy");
  if (proxy.empty()) proxy = Env("ALL_PROXY");
  return MaskProxyCredentials(proxy);
}

std::string MaskProxyCredentials(const std::string& proxy) {
  const size_t at = proxy.rfind('@');
  if (at == std::string::npos) return proxy;
  const size_t schemeEnd = proxy.find("://");
  const size_t userStart = (schemeEnd == std::string::npos || schemeEnd > at) ? 0 : schemeEnd + 3;
  return proxy.substr(0, userStart) + "****" + proxy.substr(at);
}

}  // namespace inet
