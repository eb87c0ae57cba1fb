// libcurl, loaded on its first use rather than when the program starts.
//
// libcurl brings some thirty libraries of its own (TLS, HTTP/2, LDAP, SSH,
// Kerberos, ...). Linked directly, every start pays for loading and
// relocating them before the phone is painted, and every symbol lookup
// searches them, although most runs never open a connection. So the program
// does not link libcurl: the libcurl functions it calls are defined here and
// forward to the library, which is opened with dlopen the first time one of
// them is called. The declarations, types and constants stay those of
// <curl/curl.h>.
//
// When the library cannot be loaded, the functions fail as libcurl's own do
// when they cannot start (null handles, CURLE_FAILED_INIT), and
// curl_easy_strerror names the reason, so every request fails with it.
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <mutex>
#include <string>

namespace {

struct CurlLibrary {
  void* handle = nullptr;
  std::string problem;  // why it could not be loaded
};

const CurlLibrary& Library() {
  static CurlLibrary library;
  static std::once_flag once;
  std::call_once(once, [] {
    // Local binding: the library's own calls never reach the forwarders below.
    library.handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library.handle) {
      const char* error = dlerror();
      library.problem = std::string("libcurl cannot be loaded: ") + (error ? error : "unknown reason");
    }
  });
  return library;
}

// The library's function of that name and type; null when it is not there.
template <typename Function>
Function Resolve(const char* name) {
  void* handle = Library().handle;
  return handle ? reinterpret_cast<Function>(dlsym(handle, name)) : nullptr;
}

#define VELMIRA_CURL_FUNCTION(name) \
  static const auto fn = Resolve<decltype(&::name)>(#name)

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
  VELMIRA_CURL_FUNCTION(curl_global_init);
  return fn ? fn(flags) : CURLE_FAILED_INIT;
}

const char* curl_easy_strerror(CURLcode code) {
  VELMIRA_CURL_FUNCTION(curl_easy_strerror);
  if (fn) return fn(code);
  return Library().problem.empty() ? "libcurl lacks curl_easy_strerror" : Library().problem.c_str();
}

CURL* curl_easy_init(void) {
  VELMIRA_CURL_FUNCTION(curl_easy_init);
  return fn ? fn() : nullptr;
}

void curl_easy_cleanup(CURL* curl) {
  VELMIRA_CURL_FUNCTION(curl_easy_cleanup);
  if (fn && curl) fn(curl);
}

void curl_easy_reset(CURL* curl) {
  VELMIRA_CURL_FUNCTION(curl_easy_reset);
  if (fn && curl) fn(curl);
}

// The argument's type follows from the option's number, as libcurl itself
// reads it: a long, an object pointer, a function pointer, a curl_off_t or a
// blob pointer.
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
  using Setopt = CURLcode (*)(CURL*, CURLoption, ...);
  static const auto fn = Resolve<Setopt>("curl_easy_setopt");
  if (!fn) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  CURLcode result;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    result = fn(curl, option, va_arg(args, long));
  } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
    result = fn(curl, option, va_arg(args, void*));
  } else if (option < CURLOPTTYPE_OFF_T) {
    using AnyFunction = void (*)();
    result = fn(curl, option, va_arg(args, AnyFunction));
  } else if (option < CURLOPTTYPE_BLOB) {
    result = fn(curl, option, va_arg(args, curl_off_t));
  } else {
    result = fn(curl, option, va_arg(args, void*));
  }
  va_end(args);
  return result;
}

// Every kind of information is written through a pointer.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
  using Getinfo = CURLcode (*)(CURL*, CURLINFO, ...);
  static const auto fn = Resolve<Getinfo>("curl_easy_getinfo");
  if (!fn) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  const CURLcode result = fn(curl, info, va_arg(args, void*));
  va_end(args);
  return result;
}

char* curl_easy_escape(CURL* curl, const char* text, int length) {
  VELMIRA_CURL_FUNCTION(curl_easy_escape);
  return fn ? fn(curl, text, length) : nullptr;
}

void curl_free(void* p) {
  VELMIRA_CURL_FUNCTION(curl_free);
  if (fn) fn(p);
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
  VELMIRA_CURL_FUNCTION(curl_slist_append);
  return fn ? fn(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
  VELMIRA_CURL_FUNCTION(curl_slist_free_all);
  if (fn) fn(list);
}

CURLM* curl_multi_init(void) {
  VELMIRA_CURL_FUNCTION(curl_multi_init);
  return fn ? fn() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
  VELMIRA_CURL_FUNCTION(curl_multi_cleanup);
  return fn ? fn(multi) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl) {
  VELMIRA_CURL_FUNCTION(curl_multi_add_handle);
  return fn ? fn(multi, curl) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl) {
  VELMIRA_CURL_FUNCTION(curl_multi_remove_handle);
  return fn ? fn(multi, curl) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  VELMIRA_CURL_FUNCTION(curl_multi_perform);
  return fn ? fn(multi, running) : CURLM_INTERNAL_ERROR;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
  VELMIRA_CURL_FUNCTION(curl_multi_info_read);
  return fn ? fn(multi, left) : nullptr;
}

CURLMcode curl_multi_fdset(CURLM* multi, fd_set* reads, fd_set* writes, fd_set* errors, int* highest) {
  VELMIRA_CURL_FUNCTION(curl_multi_fdset);
  return fn ? fn(multi, reads, writes, errors, highest) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_timeout(CURLM* multi, long* dueMs) {
  VELMIRA_CURL_FUNCTION(curl_multi_timeout);
  return fn ? fn(multi, dueMs) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd* extra, unsigned int count, int timeoutMs, int* ready) {
  VELMIRA_CURL_FUNCTION(curl_multi_poll);
  return fn ? fn(multi, extra, count, timeoutMs, ready) : CURLM_INTERNAL_ERROR;
}

CURLU* curl_url(void) {
  VELMIRA_CURL_FUNCTION(curl_url);
  return fn ? fn() : nullptr;
}

void curl_url_cleanup(CURLU* url) {
  VELMIRA_CURL_FUNCTION(curl_url_cleanup);
  if (fn) fn(url);
}

CURLUcode curl_url_set(CURLU* url, CURLUPart part, const char* content, unsigned int flags) {
  VELMIRA_CURL_FUNCTION(curl_url_set);
  return fn ? fn(url, part, content, flags) : CURLUE_OUT_OF_MEMORY;
}

CURLUcode curl_url_get(CURLU* url, CURLUPart part, char** content, unsigned int flags) {
  VELMIRA_CURL_FUNCTION(curl_url_get);
  return fn ? fn(url, part, content, flags) : CURLUE_OUT_OF_MEMORY;
}

}  // extern "C"
