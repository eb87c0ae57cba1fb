#include "engine/internet/inet_transfer.h"

#include <cstdlib>
#include <mutex>

#include "common/settings.h"
#include "engine/internet/inet_com.h"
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

CURLcode RunTransfer(CURLM* multi, CURL* easy) {
  platform::WaitScope scope;
  if (curl_multi_add_handle(multi, easy) != CURLM_OK) return CURLE_FAILED_INIT;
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
    // Short polls keep the windows responsive while the request runs.
    curl_multi_poll(multi, nullptr, 0, 50, nullptr);
    platform::ProcessPendingEvents();
  }
  curl_multi_remove_handle(multi, easy);
  return result;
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
