#include "tests/peers/pty_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace peers {

void PeerReply::Send(const std::string& bytes) { actions_.push_back({Action::kSend, bytes, 0}); }
void PeerReply::Pause(int ms) { actions_.push_back({Action::kPause, {}, ms}); }
void PeerReply::HangUp() { actions_.push_back({Action::kHangUp, {}, 0}); }

size_t PeerHandler::NextUnit(const std::string& pending) {
  const size_t cr = pending.find('\r');
  return cr == std::string::npos ? 0 : cr + 1;
}

namespace {

// Serial-port users take a UUCP lock file ("LCK..pts_5") for the device they
// open, and a link may keep it a moment after its peer freed the
// pseudo-terminal. When the kernel hands out that number again (to another
// test running in parallel), opening it would fail on the lock.
bool LockedBySerialPortUser(const std::string& devicePath) {
  std::string name = devicePath.rfind("/dev/", 0) == 0 ? devicePath.substr(5) : devicePath;
  for (auto& c : name)
    if (c == '/') c = '_';
  for (const char* dir : {"/var/lock/", "/run/lock/", "/tmp/", "/var/tmp/"})
    if (access((std::string(dir) + "LCK.." + name).c_str(), F_OK) == 0) return true;
  return false;
}

}  // namespace

PtySimulator::PtySimulator(std::shared_ptr<PeerHandler> handler) : handler_(std::move(handler)) {
  char name[256] = {};
  // Pseudo-terminals still locked are held until a free one is found, so the
  // kernel does not hand the same one out again.
  std::vector<int> locked;
  for (;;) {
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
      for (int fd : locked) close(fd);
      throw std::runtime_error("openpty failed");
    }
    if (!LockedBySerialPortUser(name) || locked.size() >= 64) break;
    locked.push_back(master_);
    locked.push_back(slave_);
  }
  for (int fd : locked) close(fd);
  // Raw: the line discipline must neither echo nor translate line ends.
  termios tio{};
  tcgetattr(slave_, &tio);
  cfmakeraw(&tio);
  tcsetattr(slave_, TCSANOW, &tio);
  devicePath_ = name;
  if (pipe(stopPipe_) != 0) throw std::runtime_error("pipe failed");
  thread_ = std::thread([this] { Serve(); });
}

PtySimulator::~PtySimulator() {
  const char stop = 'x';
  (void)!write(stopPipe_[1], &stop, 1);
  if (thread_.joinable()) thread_.join();
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  close(stopPipe_[0]);
  close(stopPipe_[1]);
}

std::string PtySimulator::Received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

void PtySimulator::ClearReceived() {
  std::lock_guard<std::mutex> lock(mutex_);
  received_.clear();
}

void PtySimulator::Send(const std::string& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!hungUp_) WriteAll(bytes);
}

bool PtySimulator::WaitForReceived(const std::string& text, int timeoutMs) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (Received().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

bool PtySimulator::WaitUntilLinkCanRead(int timeoutMs) const {
  pollfd fd{slave_, POLLIN, 0};
  return slave_ >= 0 && poll(&fd, 1, timeoutMs) > 0 && (fd.revents & POLLIN);
}

void PtySimulator::WriteAll(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return;
    }
    done += static_cast<size_t>(n);
  }
}

void PtySimulator::Run(const PeerReply& reply) {
  for (const auto& action : reply.Actions()) {
    switch (action.kind) {
      case PeerReply::Action::kSend: {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!hungUp_) WriteAll(action.bytes);
        break;
      }
      case PeerReply::Action::kPause:
        std::this_thread::sleep_for(std::chrono::milliseconds(action.ms));
        break;
      case PeerReply::Action::kHangUp: {
        std::lock_guard<std::mutex> lock(mutex_);
        hungUp_ = true;
        // Closing both sides makes the link's reads fail (the device is gone).
        close(master_);
        master_ = -1;
        close(slave_);
        slave_ = -1;
        return;
      }
    }
  }
}

void PtySimulator::Serve() {
  char buffer[4096];
  for (;;) {
    pollfd fds[2] = {{stopPipe_[0], POLLIN, 0}, {master_, POLLIN, 0}};
    const int count = master_ >= 0 ? 2 : 1;
    if (poll(fds, count, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents) return;
    if (count < 2 || !(fds[1].revents & POLLIN)) {
      // Nothing to read (the link closed its side): wait for the stop signal.
      if (count == 2 && (fds[1].revents & (POLLHUP | POLLERR)))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) continue;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      received_.append(buffer, static_cast<size_t>(n));
    }
    pending_.append(buffer, static_cast<size_t>(n));
    for (;;) {
      const size_t length = handler_->NextUnit(pending_);
      if (length == 0 || length > pending_.size()) break;
      const std::string unit = pending_.substr(0, length);
      pending_.erase(0, length);
      PeerReply reply;
      handler_->OnUnit(unit, reply);
      Run(reply);
      if (master_ < 0) break;
    }
  }
}

}  // namespace peers
