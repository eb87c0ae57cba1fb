/*
 * Serves scripted HTTP replies on a loopback port. The constructor binds and starts AcceptLoop,
 * which starts one Serve thread per connection. Serve reads request heads, records them under
 * mutex_, picks a reply through ReplyFor and acts it out: stall, endless body, immediate close,
 * delay, gate, cut body or a normal answer. Each loop polls stop_ every 50 ms so the destructor
 * can join all threads. The destructor joins the accept thread before taking connectionThreads_,
 * so no thread is added after the list is taken.
 */
#include "tests/peers/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace testpeers {

namespace {

const char* ReasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 407: return "Proxy Authentication Required";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

// Waits up to 50 ms for fd to become readable; true when it is.
bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  // The 50 ms timeout lets callers loop back and check stop_.
  return ::poll(&p, 1, 50) > 0;
}

// False when the peer is gone.
bool SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    // Interrupted sends are retried; MSG_NOSIGNAL turns a closed peer into an error instead of
    // SIGPIPE.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

HttpTestServer::HttpTestServer() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw std::runtime_error("http test server: no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose; getsockname then reads the chosen port back into address.
  address.sin_port = 0;  // a free port
  socklen_t length = sizeof address;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listenFd_, 16) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listenFd_);
    // The socket is closed before throwing, since a destructor never runs for a constructor that
    // throws.
    throw std::runtime_error("http test server: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
  // Setting stop_ first ends every loop within about 50 ms.
  stop_ = true;
  if (acceptThread_.joinable()) acceptThread_.join();
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The list is taken under the lock and joined outside it, because a Serve thread may still
    // need mutex_ to record a request before it can finish.
    threads.swap(connectionThreads_);
  }
  for (std::thread& t : threads) t.join();
  ::close(listenFd_);
}

std::string HttpTestServer::ConnectToEntry(const std::string& host, int port) const {
  return host + ":" + std::to_string(port) + ":127.0.0.1:" + std::to_string(port_);
}

void HttpTestServer::SetReply(const std::string& path, const HttpReply& reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  replies_[path] = reply;
}

void HttpTestServer::SetDefaultReply(const HttpReply& reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  defaultReply_ = reply;
}

std::vector<std::string> HttpTestServer::RequestLines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requestLines_;
}

std::vector<std::string> HttpTestServer::RequestHeads() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requestHeads_;
}

std::vector<int64_t> HttpTestServer::RequestTimesMs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requestTimes_;
}

void HttpTestServer::ClearRequests() {
  // All three lists are cleared together so their indexes stay aligned.
  std::lock_guard<std::mutex> lock(mutex_);
  requestLines_.clear();
  requestHeads_.clear();
  requestTimes_.clear();
}

void HttpTestServer::AcceptLoop() {
  while (!stop_) {
    if (!Readable(listenFd_)) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++connections_;
    std::lock_guard<std::mutex> lock(mutex_);
    // Threads are joined only in the destructor, so the list grows by one with each connection.
    connectionThreads_.emplace_back([this, fd] { Serve(fd); });
  }
}

HttpReply HttpTestServer::ReplyFor(const std::string& requestLine) const {
  // "GET <target> HTTP/1.1": the path is the target before '?'.
  const size_t start = requestLine.find(' ');
  const size_t end = requestLine.rfind(' ');
  // "GET /a?b=1 HTTP/1.1" gives target "/a?b=1" and path "/a"; a line with fewer than two spaces
  // gives an empty path, which takes the default unless a reply was set for "".
  std::string target = start != std::string::npos && end > start
                           ? requestLine.substr(start + 1, end - start - 1)
                           : std::string();
  const std::string path = target.substr(0, target.find('?'));
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = replies_.find(path);
  // The reply is returned by value, so the caller uses it after the lock is released.
  return it != replies_.end() ? it->second : defaultReply_;
}

void HttpTestServer::Serve(int fd) {
  std::string received;
  // Requests one after another on the connection until the client closes it
  // (HTTP/1.1 keeps a connection unless told otherwise).
  for (;;) {
    // Bytes left over from the previous request stay in received, so a pipelined head may already
    // be complete.
    while (!stop_ && received.find("\r\n\r\n") == std::string::npos) {
      if (!Readable(fd)) continue;
      char buffer[4096];
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      // The peer closed or failed; the check below then ends the connection unless a complete head
      // is already buffered.
      if (n <= 0) break;
      received.append(buffer, static_cast<size_t>(n));
    }
    const size_t headEnd = received.find("\r\n\r\n");
    if (headEnd == std::string::npos) break;
    const std::string head = received.substr(0, headEnd);
    received.erase(0, headEnd + 4);  // a GET has no body
    const std::string requestLine = head.substr(0, head.find("\r\n"));
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requestLines_.push_back(requestLine);
      requestHeads_.push_back(head);
      requestTimes_.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count());
    }
    const HttpReply reply = ReplyFor(requestLine);
    if (reply.stall) {
      // Hold the connection, silent, until the client gives up or we stop.
      while (!stop_) {
        if (!Readable(fd)) continue;
        char buffer[256];
        if (::recv(fd, buffer, sizeof buffer, 0) <= 0) break;
      }
      break;
    }
    if (reply.endless) {
      // No length: the body ends when the connection does, which we never do.
      SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
      // An empty body repeats a 4096-byte block of 'x'.
      const std::string chunk = reply.body.empty() ? std::string(4096, 'x') : reply.body;
      while (!stop_) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 50) <= 0) continue;  // a client that stopped reading
        if (p.revents & (POLLERR | POLLHUP)) break;
        // MSG_DONTWAIT keeps a full socket buffer from blocking, so stop_ is still checked; a
        // partial send is not resumed, and the next send starts a fresh chunk.
        const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) break;
      }
      break;
    }
    if (reply.closeAtOnce) break;
    // Sleeps in 10 ms steps so a long delay still ends promptly on stop; delayMs 25 takes three
    // steps, 30 ms.
    for (int waited = 0; waited < reply.delayMs && !stop_; waited += 10) ::usleep(10000);
    while (reply.gate && !*reply.gate && !stop_) ::usleep(10000);
    // A cut applies only when cutBodyAfter is below the body size: body "hello" with 3 sends
    // Content-Length 5 and "hel", then closes; 5 or more sends the whole body.
    const bool cut = reply.cutBodyAfter >= 0 && static_cast<size_t>(reply.cutBodyAfter) < reply.body.size();
    const bool keep = keepAlive_.load() && !cut;
    // extraHeaders is inserted verbatim before Content-Type, so each of its lines must end in CR
    // LF.
    SendAll(fd, "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonPhrase(reply.status) +
                    "\r\n" + reply.extraHeaders + "Content-Type: text/plain\r\nContent-Length: " +
                    std::to_string(reply.body.size()) + "\r\nConnection: " +
                    (keep ? "keep-alive" : "close") + "\r\n\r\n" +
                    (cut ? reply.body.substr(0, static_cast<size_t>(reply.cutBodyAfter)) : reply.body));
    // Without keep-alive, and always after a cut, the connection closes after one answer.
    if (!keep) break;
  }
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
}

}  // namespace testpeers
