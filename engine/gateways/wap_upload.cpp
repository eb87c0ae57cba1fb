/*
 * Runs the WAP download upload and builds the names and landing page it needs. WAPFileUploadHelper
 * asks the account host for an FTP login using the account key and splits the reply with
 * ParseUploadAccount. It then opens FTP and uploads the user's file as BaseName + "_" + FileName.
 * Next it writes LandingPage to a PageFile of its own and uploads that as BaseName + ".htm". On
 * success it closes FTP and rewrites sMessage to point at that page; on every failure it closes a
 * session it opened and leaves a masked, one-line reason in sPagerReceipt.
 */
#include "engine/gateways/wap_upload.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/system_helpers.h"
#include "common/text_helpers.h"
#include "encoding/charset.h"
#include "engine/gateways/gateway_account.h"
#include "engine/gateways/gateway_template.h"
#include "engine/internet/inet_com.h"
#include "engine/sms_sender.h"
#include "platform/core/file_util.h"
#include "platform/qt_text.h"
#include "storage/records.h"

namespace wap_upload {

// Every character of this set is deleted from remote names, so separators, query characters, ":"
// and quotes never reach an FTP path or the page's link.
const char* const kUnsafeChars = "( )\\/&+%#=,$:;?@\"<>\xE7";

namespace {

// Both patterns used here give at most 19 characters with a four-digit year, well inside the
// 32-byte buffer.
std::string FormatTime(const std::tm& when, const char* pattern) {
  char buffer[32];
  std::strftime(buffer, sizeof buffer, pattern, &when);
  return buffer;
}

// Covers both quote kinds because the page puts its attributes in single quotes; every other byte
// passes unchanged.
std::string HtmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

// For example "+41 (79) 555" gives "4179555_" followed by fourteen time digits: "+", blanks and
// brackets are deleted, and "_" is kept.
std::string BaseName(const std::string& sSMSNumber, const std::tm& when) {
  return DeleteChars(sSMSNumber + "_" + FormatTime(when, "%Y%m%d%H%M%S"), kUnsafeChars);
}

// "C:\docs\a b.txt" gives "ab.txt"; a path with no separator is taken whole, and one ending in a
// separator gives "".
std::string FileName(const std::string& path) {
  const size_t cut = path.find_last_of("/\\:");
  return DeleteChars(cut == std::string::npos ? path : path.substr(cut + 1), kUnsafeChars);
}

std::string UploadFolderAddress(const std::string& webHost) {
  return "http://" + webHost + "/upload/";
}

// webHost goes in as given; only remoteFile is percent-encoded, and "_" and "." survive that
// encoding.
std::string LandingPage(const std::string& webHost, const std::string& sSMSNumber,
                        const std::tm& when, const std::string& remoteFile,
                        const std::string& fileName) {
  return "<img src='http://" + webHost +
         "/upload/logo.gif' align='absmiddle'> provided by <a href='http://" + webHost + "'>" +
         webHost + "</a></p><p align='left'>This file has been uploaded for you by " +
         HtmlEscape(sSMSNumber) + " on " + FormatTime(when, "%Y-%m-%d %H:%M:%S") +
         "</p><p><a href='http://" + webHost + "/upload/" + EncodeQueryValue(remoteFile) + "'>" +
         HtmlEscape(fileName) + "</a></p>";
}

// Only one trailing "\r\n" or "\n" is dropped, so a second line fails on its control byte. The
// split is at the first ":", so the password may hold colons and may be empty, but the user may
// not. On failure user and password are left untouched.
bool ParseUploadAccount(const std::string& reply, std::string& user, std::string& password) {
  std::string line = reply;
  if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0)
    line.resize(line.size() - 2);
  else if (!line.empty() && line.back() == '\n')
    line.pop_back();
  for (unsigned char c : line)
    if (c < 32 || c == 127) return false;
  const size_t colon = line.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  user = line.substr(0, colon);
  password = line.substr(colon + 1);
  return true;
}

}  // namespace wap_upload

namespace {

// The landing page in a file of its own, removed again when the upload ends,
// so that two processes never share one page file.
class PageFile {
 public:
  // path_ is declared before ok_, so it already exists when WriteNewFile fills it; reordering the
  // fields would hand it an unconstructed string.
  explicit PageFile(const std::string& text)
      : ok_(platform::WriteNewFile(ApplicationDir + "get-", ".htm", text, &path_)) {}
  // Copying is deleted so the file is removed exactly once.
  ~PageFile() {
    if (!path_.empty()) platform::RemoveFile(path_);
  }
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;
  bool Ok() const { return ok_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool ok_ = false;
};

}  // namespace

bool WAPFileUploadHelper(TSMSSender& sender, std::string& sMessage, const std::string& sSMSNumber,
                         const std::string& sServiceName, std::string& sPagerReceipt,
                         bool bDirektLinkToMobile) {
  using namespace wap_upload;
  const int channel = sender.Channel();
  DebugTrace(channel,
             "bool TSMSSender::WAPFileUploadHelper(String &sMessage, String sSMSNumber, "
             "String sServiceName, String &sPagerReceipt, bool bDirektLinkToMobile) ");
  // One instant is used for the remote names and the page text, so both show the same time.
  const std::time_t now = std::time(nullptr);
  std::tm when{};
  localtime_r(&now, &when);
  // The record holds the path in the code page, as the user wrote it; the
  // file is opened by the system's name for it.
  const std::string file = sMessage;
  // The converted path is used to open the file; the code-page text is used for FileName and the
  // messages.
  const std::string localFile = platform::AnsiToUtf8(file);
  const std::string baseName = BaseName(sSMSNumber, when);
  const std::string fileName = FileName(file);
  const std::string remoteFile = baseName + "_" + fileName;
  const std::string remotePage = baseName + ".htm";
  const std::string failed = GetMsgText("msgFTPUploadFailed");
  auto failedFor = [&](const std::string& reason) {
    return failed + file + GetMsgText("msgReason") + reason + " => " + sServiceName;
  };
  // A connection or transfer problem gets the advice to check the link; the
  // reason comes first.
  auto failedToReach = [&](const std::string& reason) {
    const std::string advice = GetMsgText("msgFTPPleaseCheckProxiSettings");
    if (reason.empty()) return failed + file + " => " + sServiceName + ". " + advice;
    return failedFor(reason) + ". " + advice;
  };

  TINETCom& link = sender.RequiredInternetLink();
  bool ftpOpened = false;
  std::string failure;
  if (!FileFound(localFile)) {
    failure = failedFor(GetMsgText("msgFileNotFound"));
  } else {
    try {
      const std::string key = GetGatewayAccountKey();
      // The reply carries the upload password: it is never logged.
      const std::string reply = link.GetURL(
          gateway_settings::AccountHost() + "/cgi-bin/getupload.pl?password=" + key, key);
      std::string user, password;
      if (!ParseUploadAccount(reply, user, password)) {
        failure = failedToReach(link.LastError());
      } else {
        // Registered before any failure text is built, so the MaskSecrets call at the end hides
        // the password.
        RegisterSecret(password);
        // Set before OpenFTP so that a session that failed halfway is still closed at the end.
        ftpOpened = true;
        if (!link.OpenFTP(gateway_settings::FtpHost(), "21", user, password) ||
            !link.UploadFile(localFile, remoteFile)) {
          // A server without TLS is no connection problem: say what refused it.
          failure = link.FtpRefusedWithoutTls() ? failedFor(GetMsgText("msgFTPServerOffersNoTls"))
                                                : failedToReach(link.FtpLastError());
        } else {
          const PageFile page(LandingPage(gateway_settings::WebHost(), sSMSNumber, when,
                                          remoteFile, fileName));
          // The page is awaited and uploaded only when it was written; otherwise the failure names
          // the file error.
          if (page.Ok()) WaitMs(500);
          if (!page.Ok()) {
            failure = failedFor(platform::Utf8ToAnsi(platform::LastFileError()));
          } else if (!link.UploadFile(page.Path(), remotePage)) {
            failure = failedToReach(link.FtpLastError());
          } else {
            link.CloseFTP();
            ftpOpened = false;
            // The address comes from the configured web host; the language
            // texts only surround it.
            const std::string address = UploadFolderAddress(gateway_settings::WebHost()) + baseName;
            const std::string browse = GetMsgText("msgWMLBrowse");
            // The UCS-2 character set gets only the page address, with no surrounding text.
            if (!bDirektLinkToMobile)
              sMessage = GetMsgText("msgAFileUploaded") + address + browse;
            else if (IsUCS2CharSet(SystemConfig.CharacterSet))
              sMessage = address + ".htm";
            else
              sMessage = GetMsgText("msgAFileUploaded") + address + LeftText(browse, 140);
            return true;
          }
        }
      }
    } catch (const std::exception& e) {
      // An exception from any step becomes the failure reason, and a session opened before it is
      // still closed below.
      failure = failedFor(e.what());
    }
  }
  if (ftpOpened) link.CloseFTP();
  sPagerReceipt = MaskSecrets(BlankControlChars(failure));
  SessionLogEx(channel, sPagerReceipt, 2);
  return false;
}
