#pragma once
// The internet link: one blocking HTTP GET that returns the reply's body, and
// an FTP session that uploads files, both on libcurl. Each call runs on the
// GUI thread and pumps pending events while it waits (a wait scope is held,
// so the idle poll starts no send meanwhile). Requests have a connect and a
// transfer time-out (settings); TLS is verified, redirects are not followed,
// the proxy comes from the environment. Secrets handed in are masked in every
// log line.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TINETCom {
 public:
  explicit TINETCom(int logChannel);
  ~TINETCom();  // ends an FTP session still open
  TINETCom(const TINETCom&) = delete;
  TINETCom& operator=(const TINETCom&) = delete;

  // One GET of sURL (without a scheme, "http://" is put in front; line breaks
  // are removed). Every GET of this object goes through one libcurl handle,
  // so a connection to a host is kept for its next request. A request waits
  // first for the pause owed after the previous request to the same host
  // (link_spacing.h). Returns the body of a reply with status below 400; the
  // empty text on any failure, also for a body above kMaxReplyBytes. sSecret
  // (a password or the account key that the URL carries) never reaches the
  // log in the clear.
  // beforeRequest, when given, runs once the connection stands and just
  // before the request's first byte is written (not at all when no
  // connection could be made).
  std::string GetURL(const std::string& sURL, const std::string& sSecret = std::string(),
                     const std::function<void()>& beforeRequest = {});

  // FTP session: OpenFTP (connect and log in), any number of UploadFile (into
  // the folder the login lands in), then CloseFTP, whatever the outcome. An
  // FTP call made from an event handler while another one waits is refused.
  bool OpenFTP(const std::string& sHost, const std::string& sPort, const std::string& sUsername,
               const std::string& sPassword);
  bool UploadFile(const std::string& sLocalFile, const std::string& sRemoteFile);
  bool CloseFTP();

  bool FtpConnected() const { return ftpConnected_; }
  // The last OpenFTP failed because the server offers no TLS and the setting
  // FtpRequireTls demands it.
  bool FtpRefusedWithoutTls() const { return ftpRefusedWithoutTls_; }
  int FtpError() const { return ftpError_; }
  // Why the last OpenFTP or UploadFile failed: the first line of the
  // server's answer that refused it, or the TLS, transfer or file error;
  // one line of at most 200 characters, secrets masked. Empty after a success.
  const std::string& FtpLastError() const { return ftpLastError_; }
  // HTTP status of the last GetURL (0 when no reply arrived).
  long LastHttpStatus() const { return lastHttpStatus_; }
  // Why the last GetURL failed ("Could not resolve host: ...", "HTTP status
  // 500"), secrets masked; empty when it got a reply.
  const std::string& LastError() const { return lastError_; }
  // The first line of the body of the last GetURL's error answer (status
  // 400 or more): at most kMostErrorLineChars, control characters blanked,
  // secrets masked; empty when there was no such answer or it had no body.
  const std::string& LastErrorReply() const { return lastErrorReply_; }
  // The last GetURL timed out after its request had been written: the peer
  // may have acted on it.
  bool LastTimedOutAfterRequest() const { return lastTimedOutAfterRequest_; }
  // Some of the last GetURL's request went out (false: it never reached
  // the peer, as when the connection was refused or the name not resolved).
  bool LastRequestSent() const { return lastRequestSent_; }
  // The last GetURL was ended by the program's shut-down (after the wait
  // for the answer that InetQuitAnswerWaitMs allows a request that went out).
  bool LastEndedByQuit() const { return lastEndedByQuit_; }
  int Channel() const { return logChannel_; }

  // Test seam for every instance: libcurl's CURLOPT_CONNECT_TO entries
  // ("host:port:connect-host:connect-port"), so that fixed hosts reach a
  // local peer. Empty list: connect as named.
  static void SetConnectTo(const std::vector<std::string>& entries);
  static std::vector<std::string> ConnectTo();

 private:
  struct HttpSession;
  HttpSession* http_ = nullptr;  // made by the first GetURL, kept for the run
  int httpBusy_ = 0;             // a GET waits on http_
  struct FtpSession;
  // One transfer of the open FTP session, from a clean error state.
  int RunFtpStep();
  std::string FtpFailure(int code) const;
  bool FtpFailed(const char* step, const std::string& reason);  // false
  FtpSession* ftp_ = nullptr;
  int ftpBusy_ = 0;  // an FTP step waits: a nested one is refused
  int logChannel_ = 0;
  bool ftpConnected_ = false;
  bool ftpRefusedWithoutTls_ = false;
  int ftpError_ = 0;
  std::string ftpLastError_;
  long lastHttpStatus_ = 0;
  std::string lastError_;
  std::string lastErrorReply_;
  bool lastTimedOutAfterRequest_ = false;
  bool lastRequestSent_ = false;
  bool lastEndedByQuit_ = false;
};

// The program's one internet link (made at start-up, deleted at shut-down);
// defined with the link. Null until then.
extern TINETCom* INETCom;

// Setting names and defaults of the link (velmira.ini, [Settings]).
namespace inet_settings {
inline const char* const kConnectTimeoutMs = "InetConnectTimeoutMs";
inline constexpr int kConnectTimeoutMsDefault = 30000;
inline const char* const kTransferTimeoutMs = "InetTransferTimeoutMs";
inline constexpr int kTransferTimeoutMsDefault = 120000;
// Plain FTP sends the password in the clear: only a user who must use it
// turns this off (the log says so whenever a session runs without TLS).
inline const char* const kFtpRequireTls = "FtpRequireTls";
inline constexpr bool kFtpRequireTlsDefault = true;
// How long a request that went out still waits for its answer once the
// program is told to quit (within its transfer time-out).
inline const char* const kQuitAnswerWaitMs = "InetQuitAnswerWaitMs";
inline constexpr int kQuitAnswerWaitMsDefault = 30000;
// The most of a reply that a request reads: a gateway's answer is a line.
inline constexpr size_t kMaxReplyBytes = 64 * 1024;
// The most of an error answer's first line that is kept as its reason.
inline constexpr size_t kMostErrorLineChars = 200;
// A file of CA certificates (PEM) that TLS peers are verified against
// instead of the system's store; empty: the system's store.
inline const char* const kCaFile = "InetCaFile";
}  // namespace inet_settings
