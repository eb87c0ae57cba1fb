#pragma once
// libcurl plumbing of the internet link: the options every request shares,
// the event-pumping transfer loop, and the proxy text for the log.
#include <curl/curl.h>

#include <string>

namespace inet {

// curl_global_init once per process.
void EnsureCurlReady();

// Owns a curl_slist.
class CurlList {
 public:
  CurlList() = default;
  ~CurlList() { curl_slist_free_all(list_); }
  CurlList(const CurlList&) = delete;
  CurlList& operator=(const CurlList&) = delete;
  void Append(const std::string& item) { list_ = curl_slist_append(list_, item.c_str()); }
  curl_slist* Get() const { return list_; }

 private:
  curl_slist* list_ = nullptr;
};

// Time-outs and the CA file from the settings, redirects off, TLS verified, only the given
// protocols ("http,https"), the test seam's connect-to list, no signals.
void ApplyCommonOptions(CURL* easy, const char* protocols, const CurlList& connectTo);

// Why the CA file the setting names cannot serve ("" when none is set or it
// is a readable regular file). TLS libraries read it inside the transfer,
// beyond its time-outs: a FIFO or a device there would hang the request.
std::string CaFileProblem();

// Runs one transfer of easy on multi to its end (inside a wait scope). On the
// event thread the event loop drives it: every event is handled as it
// arrives while the request waits on the network. A transfer still running
// when the program shuts down is ended within a few of its steps, with
// CURLE_ABORTED_BY_CALLBACK, unless quitWaitMs is above 0 and its request
// has already gone out: then its answer is still awaited for up to
// quitWaitMs after the shut-down was seen (within its own time-outs).
// Returns libcurl's result.
CURLcode RunTransfer(CURLM* multi, CURL* easy, int quitWaitMs = 0);
// The reason a transfer ended by the shut-down gives.
std::string ShutDownText();

// The proxy libcurl takes from the environment for scheme ("http", "https",
// "ftp"), with any user name and password replaced by "****"; empty when none.
std::string EnvironmentProxyFor(const std::string& scheme);
// "scheme://user:pass@host:port" -> "scheme://****@host:port".
std::string MaskProxyCredentials(const std::string& proxy);

}  // namespace inet
