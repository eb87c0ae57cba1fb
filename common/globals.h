#pragma once
// Program-wide settings and flags, with their initial values at start-up.
// The configuration record (SystemConfig) lives with the databases, the
// engine objects (SerialCom, INETCom, SMSSender, SMSReceiver) with the engine.
#include <string>

extern std::string ApplicationDir;  // with a trailing '/'
extern bool DebugMode;
extern bool CommandLineMode;
extern bool SecondInstance;
extern int CommandLineResult;
extern bool DirectLinkMode;
extern bool AppTerminating;
extern int GatewayCredits;
extern std::string HelpTopic;
// Every flag above but ApplicationDir back to its start-up value (tests).
void ResetRunFlags();

// Folder keys and shipped sample files.
namespace folders {
inline const std::string kInbox = "Inbox";
inline const std::string kOutbox = "Outbox";
inline const std::string kSent = "Sent";
inline const std::string kFailed = "Failed";
inline const std::string kFolders = "Folders";
}  // namespace folders
inline const std::string kSamplePicture = "SamplePicture.gif";
inline const std::string kSampleLogo = "SampleLogo.gif";
inline const std::string kAppTitle = "Velmira!";

// Chooses ApplicationDir: $VELMIRA_HOME when set; else the executable's
// folder when writable; else $XDG_DATA_HOME/velmira. A folder other than the
// program's own gets every shipped data file it lacks (a user's file is never
// overwritten). Returns it with a trailing '/'.
std::string ResolveApplicationDir(const std::string& executableDir);
// Where the files shipped with the program lie: ../share/velmira beside the
// program (installed, or in a build tree) when it holds the skins, else the
// program's own folder. With a trailing '/'.
std::string ShippedDataDir(const std::string& executableDir);
