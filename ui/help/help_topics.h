#pragma once
// Help: every window with a topic names it when it is activated (HelpTopic);
// F1 and the "?" buttons open the manual at that topic's anchor in the
// default browser, through the UiServices interface.
#include <string>
#include <vector>

class QWidget;

namespace help {

inline const std::string kMainTopic = "idh_velmira";
inline const std::string kConfigurationTopic = "idh_configuration";
inline const std::string kSmsCentralTopic = "idh_sms_central";
inline const std::string kSendTopic = "idh_how_do_i_send_a_message";
inline const std::string kAddressBookTopic = "idh_address_book";
inline const std::string kAboutTopic = "idh_how_can_i_get_more_information";

// Every topic a window names; the manual holds an anchor for each.
const std::vector<std::string>& AllTopics();

// The manual's place below the program's data folder.
inline const std::string kManualPath = "html/manual.html";
// "file:///…/html/manual.html#topic", the path percent-encoded.
std::string ManualUrl(const std::string& dataDir, const std::string& topic);
// Opens the manual at the topic. Where no browser starts, a box over owner
// (the active window when null) and a log line say so and name the
// manual's file.
void OpenHelp(const std::string& dataDir, const std::string& topic, QWidget* owner = nullptr);
// Opens an address (the about box's web site) the same way.
void OpenInBrowser(const std::string& url, QWidget* owner = nullptr);
// F1 in the window opens the manual at the topic of the active window.
void InstallHelpKey(QWidget* window);

}  // namespace help
