#include "engine/internet/inet_com.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "common/globals.h"
#include "common/session_log.h"
#include "common/settings.h"
#include "common/text_helpers.h"
#include "engine/internet/inet_transfer.h"
#include "engine/link_spacing.h"
#include "platform/core/busy_scope.h"
#include "platform/core/file_util.h"
#include "platform/wait.h"

TINETCom* INETCom = nullptr;

namespace {

std::vector<std::string>& ConnectToEntries() {
  static std::vector<std::string> entries;
  return entries;
}

void FillConnectTo(inet::CurlList& list) {
  for (const std::string& entry : ConnectToEntries()) list.Append(entry);
}

// The body of a reply, up to kMaxReplyBytes: a reply without end (a server
// that streams for ever) fails the request instead of filling the memory.
struct ReplyBody {
  std::string text;
  bool tooLong = false;
};

size_t AppendBody(char* data, size_t size, size_t count, void* target) {
  auto* body = static_cast<ReplyBody*>(target);
  const size_t n = size * count;
  if (body->text.size() + n > inet_settings::kMaxReplyBytes) {
    body->tooLong = true;
    return 0;  // libcurl ends the transfer with CURLE_WRITE_ERROR
  }
  body->text.append(data, n);
  return n;
}

std::string CurlMessage(CURLcode code, const char* errorBuffer) {
  // Our own loop ends a transfer at shut-down; libcurl has no words for it.
  if (code == CURLE_ABORTED_BY_CALLBACK) return inet::ShutDownText();
  if (errorBuffer && errorBuffer[0]) return errorBuffer;
  return curl_easy_strerror(code);
}

// The most of a server's answer or an error that a failure keeps, and the
// most of a server's line that is read for it.
constexpr size_t kMostReasonChars = 200;
constexpr size_t kMostLineChars = 4096;

// The first line of the FTP server's latest answer (its control connection
// lines reach libcurl's header callback), for the reason of a failure.
struct ServerAnswer {
  std::string firstLine;
  bool continues = false;  // inside a multi-line answer ("530-...")

  void Clear() {
    firstLine.clear();
    continues = false;
  }
  // A refusal: a 4xx or 5xx answer.
  bool Refusal() const { return !firstLine.empty() && (firstLine[0] == '4' || firstLine[0] == '5'); }
};

bool StartsWithCode(const std::string& line) {
  return line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
         std::isdigit(static_cast<unsigned char>(line[1])) && std::isdigit(static_cast<unsigned char>(line[2]));
}

size_t NoteServerLine(char* data, size_t size, size_t count, void* target) {
  auto* answer = static_cast<ServerAnswer*>(target);
  const size_t n = size * count;
  std::string line(data, std::min(n, kMostLineChars));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (!StartsWithCode(line)) return n;
  if (!answer->continues) {
    answer->firstLine = line;
    answer->continues = line.size() > 3 && line[3] == '-';
  } else if (line.compare(0, 3, answer->firstLine, 0, 3) == 0 && (line.size() == 3 || line[3] == ' ')) {
    answer->continues = false;  // the answer's last line
  }
  return n;
}

// A reason fit for a receipt and the log: one line, secrets masked (before
// the cut, so that no cut leaves a piece of one too short to be known),
// bounded.
std::string ReasonText(const std::string& text) {
  return LeftText(MaskSecrets(BlankControlChars(text)), static_cast<int>(kMostReasonChars));
}

// The bytes an upload sends, read from the file before the transfer starts.
struct UploadSource {
  std::string bytes;
  size_t sent = 0;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* source) {
  auto* upload = static_cast<UploadSource*>(source);
  const size_t n = std::min(size * count, upload->bytes.size() - upload->sent);
  std::memcpy(buffer, upload->bytes.data() + upload->sent, n);
  upload->sent += n;
  return n;
}

// Request kind of a transfer in the FTP log lines.
constexpr int kFtpPut = 1;

}  // namespace

struct TINETCom::HttpSession {
  // libcurl is readied with the first session, not with the link object:
  // a run that never goes online never loads it.
  HttpSession() {
    inet::EnsureCurlReady();
    multi = curl_multi_init();
    easy = curl_easy_init();
  }
  CURLM* multi = nullptr;  // holds the connection cache
  CURL* easy = nullptr;
  ~HttpSession() {
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
  }
};

struct TINETCom::FtpSession {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  std::string baseUrl;  // "ftp://host:port/"
  inet::CurlList connectTo;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  ServerAnswer answer;
  ~FtpSession() {
    // Closing the cached connection sends QUIT.
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
  }
};

TINETCom::TINETCom(int logChannel) : logChannel_(logChannel) {}

TINETCom::~TINETCom() {
  delete ftp_;
  delete http_;
}

void TINETCom::SetConnectTo(const std::vector<std::string>& entries) {
  ConnectToEntries() = entries;
}

std::vector<std::string> TINETCom::ConnectTo() { return ConnectToEntries(); }

namespace {

int RunBeforeRequest(void* data, char*, char*, int, int) {
  (*static_cast<const std::function<void()>*>(data))();
  return 0;  // CURL_PREREQFUNC_OK
}

}  // namespace

std::string TINETCom::GetURL(const std::string& sURL, const std::string& sSecret,
                             const std::function<void()>& beforeRequest) {
  RegisterSecret(sSecret);
  auto masked = [&](const std::string& text) {
    return sSecret.empty() ? text : ReplaceAll(text, sSecret, "****");
  };
  DebugTrace(logChannel_, "String TINETCom::GetURL (String sURL) " + masked(sURL));
  lastHttpStatus_ = 0;
  lastError_.clear();
  lastErrorReply_.clear();
  lastTimedOutAfterRequest_ = false;
  lastRequestSent_ = false;
  lastEndedByQuit_ = false;

  std::string url = RemoveChars(sURL, "\r\n");
  if (UpperText(LeftText(url, 4)) != "HTTP") url = "http://" + url;
  const std::string scheme = UpperText(LeftText(url, 5)) == "HTTPS" ? "https" : "http";
  const std::string proxy = inet::EnvironmentProxyFor(scheme);
  if (!proxy.empty()) SessionLogFileOnly(logChannel_, "Using PROXY " + proxy);

  // One handle for every request of the run: its connections (and TLS
  // sessions) are reused for the next message to the same host. A request
  // started from an event handler while one waits gets a handle of its own.
  if (!http_) http_ = new HttpSession;
  std::unique_ptr<HttpSession> nested;
  if (httpBusy_ > 0) nested = std::make_unique<HttpSession>();
  HttpSession& session = nested ? *nested : *http_;
  BusyScope busy(httpBusy_);
  CURL* easy = session.easy;
  CURLM* multi = session.multi;
  ReplyBody body;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  inet::CurlList connectTo;
  FillConnectTo(connectTo);
  inet::CurlList headers;
  headers.Append("Pragma: no-cache");
  headers.Append("Cache-Control: no-cache");
  // The pauses after this host's last request are owed to this one.
  const std::string host = link_spacing::HostKey(url);
  link_spacing::WaitForTurn(host);
  CURLcode code = CURLE_FAILED_INIT;
  // Checked before every request: the file may be replaced while the program runs.
  const std::string caProblem = scheme == "https" ? inet::CaFileProblem() : std::string();
  if (easy && multi && caProblem.empty()) {
    // Options start afresh; the connection cache and the TLS sessions stay.
    curl_easy_reset(easy);
    inet::ApplyCommonOptions(easy, "http,https", connectTo);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.Get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    if (beforeRequest) {
      // A libcurl without the hook (before 7.80) gets it before the transfer.
      curl_easy_setopt(easy, CURLOPT_PREREQDATA, &beforeRequest);
      if (curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, RunBeforeRequest) != CURLE_OK) beforeRequest();
    }
    const int quitWaitMs = SettingInt(inet_settings::kQuitAnswerWaitMs, inet_settings::kQuitAnswerWaitMsDefault);
    code = inet::RunTransfer(multi, easy, std::max(quitWaitMs, 0));
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &lastHttpStatus_);
    long requestBytes = 0;
    curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &requestBytes);
    lastRequestSent_ = requestBytes > 0;
    lastTimedOutAfterRequest_ = code == CURLE_OPERATION_TIMEDOUT && requestBytes > 0;
    lastEndedByQuit_ = code == CURLE_ABORTED_BY_CALLBACK;
    // No option may point at this call's buffers and lists once it returns.
    curl_easy_reset(easy);
  }
  if (lastHttpStatus_ > 0) DebugTrace(logChannel_, "void __fastcall TINETCom::HttpDocBegin(TObject *Sender)");
  DebugTrace(logChannel_,
        "void __fastcall TINETCom::HTTPDocRequestDone(TObject *Sender, THttpRequest RqType, "
        "WORD Error)");

  std::string error;
  if (!caProblem.empty()) {
    error = caProblem;
  } else if (body.tooLong) {
    error = "the reply is longer than " + std::to_string(inet_settings::kMaxReplyBytes) + " bytes";
  } else if (code != CURLE_OK) {
    SessionLog(logChannel_, "RequestDone Error = " + std::to_string(static_cast<int>(code)));
    error = CurlMessage(code, errorBuffer);
  } else if (lastHttpStatus_ >= 400) {
    // Every error status fails, 401 and 407 too: a proxy's or server's error
    // page must never pass for a gateway's answer.
    error = "HTTP status " + std::to_string(lastHttpStatus_);
    std::string line = TextBefore(body.text, "\n");
    if (line.size() > inet_settings::kMostErrorLineChars) line.resize(inet_settings::kMostErrorLineChars);
    lastErrorReply_ = MaskSecrets(masked(BlankControlChars(line)));
    while (!lastErrorReply_.empty() && lastErrorReply_.back() == ' ') lastErrorReply_.pop_back();
  }
  if (!error.empty()) {
    lastError_ = MaskSecrets(masked(error));
    SessionLogFileOnly(logChannel_, "GetURL ERROR : " + lastError_);
    return std::string();
  }
  // Spaces two requests to one host: owed to the host's next request, so the
  // last request of a run is not followed by a wait.
  link_spacing::Owe(host, link_spacing::kPauseAfterRequestMs);
  return body.text;
}

bool TINETCom::OpenFTP(const std::string& sHost, const std::string& sPort,
                       const std::string& sUsername, const std::string& sPassword) {
  DebugTrace(logChannel_,
        "bool TINETCom::OpenFTP(String sHost, String sPort, String sUsername, String sPassword)");
  RegisterSecret(sPassword);
  if (ftpBusy_ > 0) return false;
  BusyScope busy(ftpBusy_);
  delete ftp_;  // every OpenFTP makes a new session
  ftp_ = new FtpSession;
  ftpConnected_ = false;
  ftpRefusedWithoutTls_ = false;
  ftpLastError_.clear();

  const std::string proxy = inet::EnvironmentProxyFor("ftp");
  if (!proxy.empty()) SessionLogFileOnly(logChannel_, "Using PROXY " + proxy);

  const int port = TextToInt(sPort);
  if (port <= 0 || port > 65535 || sHost.empty() ||
      sHost.find_first_of("/@?# \r\n") != std::string::npos) {
    return FtpFailed("OpenFTP", "bad host or port");
  }
  // TLS is asked for on every session: its CA file must be usable first.
  if (const std::string caProblem = inet::CaFileProblem(); !caProblem.empty())
    return FtpFailed("OpenFTP", caProblem);
  ftp_->baseUrl = "ftp://" + sHost + ":" + std::to_string(port) + "/";
  inet::EnsureCurlReady();
  ftp_->multi = curl_multi_init();
  ftp_->easy = curl_easy_init();
  if (!ftp_->multi || !ftp_->easy) return FtpFailed("OpenFTP", curl_easy_strerror(CURLE_FAILED_INIT));
  FillConnectTo(ftp_->connectTo);

  CURL* easy = ftp_->easy;
  inet::ApplyCommonOptions(easy, "ftp,ftps", ftp_->connectTo);
  // Servers that demand that each data connection resume the control
  // connection's TLS session (vsftpd's and ProFTPD's default) refuse
  // libcurl's data connections under TLS 1.3, whose session tickets it
  // cannot hand on to them; under TLS 1.2 they resume it.
  curl_easy_setopt(easy, CURLOPT_SSLVERSION,
                   static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2));
  // Credentials travel as options, never inside the URL.
  curl_easy_setopt(easy, CURLOPT_USERNAME, sUsername.c_str());
  curl_easy_setopt(easy, CURLOPT_PASSWORD, sPassword.c_str());
  const bool requireTls = SettingBool(inet_settings::kFtpRequireTls,
                                      inet_settings::kFtpRequireTlsDefault);
  // TLS is asked for first, whatever the setting: a session without it is
  // a choice the log records, never a silent fall-back.
  curl_easy_setopt(easy, CURLOPT_USE_SSL, CURLUSESSL_ALL);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, ftp_->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, NoteServerLine);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &ftp_->answer);
  // Connect and log in only: no listing, no transfer.
  curl_easy_setopt(easy, CURLOPT_URL, ftp_->baseUrl.c_str());
  curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  CURLcode code = static_cast<CURLcode>(RunFtpStep());
  if (code == CURLE_USE_SSL_FAILED) {
    if (requireTls) {
      ftpRefusedWithoutTls_ = true;
      SessionLog(logChannel_, "The FTP server " + sHost + " offers no TLS, which the setting " +
                                 inet_settings::kFtpRequireTls + " demands: nothing is sent");
    } else {
      SessionLog(logChannel_, "The FTP server " + sHost + " offers no TLS: the user name and password go " +
                                 "in the clear (the setting " + inet_settings::kFtpRequireTls + " is off)");
      curl_easy_setopt(easy, CURLOPT_USE_SSL, CURLUSESSL_NONE);
      code = static_cast<CURLcode>(RunFtpStep());
    }
  }
  if (code != CURLE_OK) return FtpFailed("OpenFTP", FtpFailure(code));
  ftpConnected_ = true;
  DebugTrace(logChannel_,
        "void __fastcall TINETCom::FtpClientSessionConnected(TObject *Sender, WORD Error) ");
  DebugTrace(logChannel_, "FtpClientSessionConnected, Error = 0");
  WaitMs(200);
  return ftpConnected_;
}

bool TINETCom::UploadFile(const std::string& sLocalFile, const std::string& sRemoteFile) {
  DebugTrace(logChannel_, "bool TINETCom::UploadFile(String sLocalFile, String sRemoteFile) " +
             sLocalFile + " : " + sRemoteFile);
  ftpError_ = -1;
  if (ftpBusy_ > 0 || !ftp_ || !ftp_->easy || !ftpConnected_ || sRemoteFile.empty()) return false;
  BusyScope busy(ftpBusy_);
  ftpLastError_.clear();
  // The user's file may be reached through a link; the landing page is ours.
  UploadSource upload;
  if (platform::ReadRegularFile(sLocalFile, upload.bytes, platform::Links::Follow) != platform::ReadResult::Ok)
    return FtpFailed("UploadFile", platform::LastFileError());

  CURL* easy = ftp_->easy;
  // The remote name goes into the folder the login lands in, escaped so that
  // no character of it can change the path.
  char* escaped = curl_easy_escape(easy, sRemoteFile.data(), static_cast<int>(sRemoteFile.size()));
  const std::string url = ftp_->baseUrl + (escaped ? escaped : "");
  curl_free(escaped);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOBODY, 0L);
  curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(easy, CURLOPT_READDATA, &upload);
  curl_easy_setopt(easy, CURLOPT_READFUNCTION, ReadUpload);
  curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload.bytes.size()));
  curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, 0L);  // binary
  const CURLcode code = static_cast<CURLcode>(RunFtpStep());
  curl_easy_setopt(easy, CURLOPT_UPLOAD, 0L);
  curl_easy_setopt(easy, CURLOPT_READFUNCTION, nullptr);
  curl_easy_setopt(easy, CURLOPT_READDATA, nullptr);

  long reply = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply);
  ftpError_ = code == CURLE_OK ? 0 : (reply > 0 ? static_cast<int>(reply) : static_cast<int>(code));
  DebugTrace(logChannel_,
        "void __fastcall TINETCom::FtpClientRequestDone(TObject *Sender, TFtpRequest RqType, "
        "WORD Error) ");
  DebugTrace(logChannel_, "FtpClientRequestDone, TFtpRequest = " + std::to_string(kFtpPut) +
             ", Error = " + std::to_string(ftpError_));
  if (code != CURLE_OK) return FtpFailed("UploadFile", FtpFailure(code));
  return true;
}

int TINETCom::RunFtpStep() {
  ftp_->errorBuffer[0] = 0;
  ftp_->answer.Clear();
  return inet::RunTransfer(ftp_->multi, ftp_->easy);
}

std::string TINETCom::FtpFailure(int code) const {
  // A server that refused says why in its own words; otherwise libcurl
  // names the TLS or transfer error.
  if (code != CURLE_ABORTED_BY_CALLBACK && ftp_->answer.Refusal()) return ftp_->answer.firstLine;
  return CurlMessage(static_cast<CURLcode>(code), ftp_->errorBuffer);
}

bool TINETCom::FtpFailed(const char* step, const std::string& reason) {
  ftpLastError_ = ReasonText(reason);
  SessionLogFileOnly(logChannel_, std::string(step) + " ERROR : " + ftpLastError_);
  return false;
}

bool TINETCom::CloseFTP() {
  DebugTrace(logChannel_, "bool TINETCom::CloseFTP()");
  if (!ftp_ || ftpBusy_) return false;
  {
    platform::WaitScope scope;
    delete ftp_;  // sends QUIT on the open connection
    ftp_ = nullptr;
  }
  if (ftpConnected_) {
    ftpConnected_ = false;
    DebugTrace(logChannel_,
          "void __fastcall TINETCom::FtpClientSessionClosed(TObject *Sender, WORD Error) ");
    DebugTrace(logChannel_, "FtpClientSessionClosed, Error = 0");
  }
  WaitMs(200);
  return !ftpConnected_;
}
