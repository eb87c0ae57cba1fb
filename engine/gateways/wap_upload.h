#pragma once
// The WAP download upload: puts the file that a WAP download message names
// into the maker's gateway's upload area by FTP, with a small landing page
// beside it, and replaces the message by a text that leads the recipient to
// that page. The FTP account comes from the gateway, asked with the account
// key. Used by the internet gateway, UCP and GSM phone senders.
#include <ctime>
#include <string>

class TSMSSender;
class TINETCom;

// sMessage: the local file's path on entry, the text to send after a success.
// sPagerReceipt: receives the failure text (unchanged on success).
// bDirektLinkToMobile: true only for the GSM phone sender.
bool WAPFileUploadHelper(TSMSSender& sender, std::string& sMessage, const std::string& sSMSNumber,
                         const std::string& sServiceName, std::string& sPagerReceipt,
                         bool bDirektLinkToMobile);

// The pieces, for the helper and its tests.
namespace wap_upload {
// Characters that never reach a remote name.
extern const char* const kUnsafeChars;
// Recipient digits (unsafe characters removed), "_", the time as yyyymmddhhnnss.
std::string BaseName(const std::string& sSMSNumber, const std::tm& when);
// The path's last component (after "/", "\" or ":"), unsafe characters removed.
std::string FileName(const std::string& path);
// "http://<web host>/upload/": where the uploaded file and its page are read.
std::string UploadFolderAddress(const std::string& webHost);
// The landing page (one line): the number and file name escaped for HTML,
// the link to the file percent-encoded.
std::string LandingPage(const std::string& webHost, const std::string& sSMSNumber,
                        const std::tm& when, const std::string& remoteFile,
                        const std::string& fileName);
// The account reply "user:password" (one line, a line end allowed after it,
// no other control characters, a user name): false when it is anything else.
bool ParseUploadAccount(const std::string& reply, std::string& user, std::string& password);
}  // namespace wap_upload
