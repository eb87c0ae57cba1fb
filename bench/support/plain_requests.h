#pragma once
// The other side of a gateway comparison: the same requests sent by plain
// libcurl, on one handle (so its connection is reused, as the program's is),
// to the host that connectTo ("host:port:127.0.0.1:port") points at.
#include <curl/curl.h>

#include <functional>
#include <string>

#include "bench/support/paired.h"

namespace bench {

// Milliseconds for count GET requests; url(i) gives the i-th address.
inline double PlainRequestsMs(const std::string& connectTo, int count,
                              const std::function<std::string(int)>& url) {
  return TimeMs([&] {
    CURL* curl = curl_easy_init();
    curl_slist* route = curl_slist_append(nullptr, connectTo.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECT_TO, route);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t n, void*) { return size * n; });
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    for (int i = 0; i < count; ++i) {
      const std::string address = url(i);
      curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
      curl_easy_perform(curl);
    }
    curl_slist_free_all(route);
    curl_easy_cleanup(curl);
  });
}

}  // namespace bench
