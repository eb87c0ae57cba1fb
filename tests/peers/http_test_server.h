#pragma once
// A small HTTP/1.1 server for tests, in the test's own process: listens on
// 127.0.0.1 at a free port on a thread of its own, records the raw request
// line of every request and answers from a table keyed by the request's path
// (the target before "?"). A reply can stall: the request is read and
// recorded, and no answer ever comes (until the server is destroyed); it can
// come late, break off in its body, close without any answer, or never end.
// Connections are kept for further requests unless SetKeepAlive(false);
// ConnectionCount() tells how many clients opened.
// Hosts that the program cannot give a port reach it through libcurl's
// connect-to list: ConnectToEntry("gw.example", 80).
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testpeers {

struct HttpReply {
  HttpReply() = default;
  HttpReply(int status, std::string body, bool stall = false)
      : status(status), body(std::move(body)), stall(stall) {}
  int status = 200;
  std::string body;
  bool stall = false;          // never answer
  bool closeAtOnce = false;    // close the connection without any answer
  bool endless = false;        // the body repeats without end, until the client leaves
  int delayMs = 0;             // wait this long before answering
  // A reply cut short: the head announces the whole body (Content-Length),
  // only its first cutBodyAfter bytes are sent, then the connection closes.
  // Below 0: the whole body.
  int cutBodyAfter = -1;
  // When set, the answer waits until the flag is true (the test opens the gate).
  std::shared_ptr<std::atomic<bool>> gate;
  std::string extraHeaders;    // raw header lines, each ended by CR LF
};

class HttpTestServer {
 public:
  HttpTestServer();   // throws std::runtime_error when it cannot listen
  ~HttpTestServer();  // stops and joins every thread
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int Port() const { return port_; }
  // "host:port:127.0.0.1:<our port>" for CURLOPT_CONNECT_TO.
  std::string ConnectToEntry(const std::string& host, int port = 80) const;

  // The reply for requests whose path is exactly path ("/cgi-bin/x.pl").
  void SetReply(const std::string& path, const HttpReply& reply);
  // The reply for every other path (200 with an empty body at first).
  void SetDefaultReply(const HttpReply& reply);

  // Whether replies keep the connection open for the next request (default).
  void SetKeepAlive(bool keep) { keepAlive_ = keep; }
  // Connections accepted so far.
  size_t ConnectionCount() const { return connections_.load(); }

  // Raw request lines ("GET /p?q HTTP/1.1"), in arrival order.
  std::vector<std::string> RequestLines() const;
  // When each request's head had arrived (steady clock, ms), in the same order.
  std::vector<int64_t> RequestTimesMs() const;
  // The raw header block of each request (request line and headers).
  std::vector<std::string> RequestHeads() const;
  void ClearRequests();

 private:
  void AcceptLoop();
  void Serve(int fd);
  HttpReply ReplyFor(const std::string& requestLine) const;

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> keepAlive_{true};
  std::atomic<size_t> connections_{0};
  std::thread acceptThread_;
  mutable std::mutex mutex_;
  std::vector<std::thread> connectionThreads_;
  std::map<std::string, HttpReply> replies_;
  HttpReply defaultReply_;
  std::vector<std::string> requestLines_;
  std::vector<std::string> requestHeads_;
  std::vector<int64_t> requestTimes_;
};

}  // namespace testpeers
