#include "common/globals.h"

std::string ApplicationDir;
bool DebugMode = false;
bool CommandLineMode = false;
bool SecondInstance = false;
int CommandLineResult = 0;
bool DirectLinkMode = false;
bool AppTerminating = false;
int GatewayCredits = 0;
std::string HelpTopic;

void ResetRunFlags() {
  DebugMode = false;
  CommandLineMode = false;
  SecondInstance = false;
  CommandLineResult = 0;
  DirectLinkMode = false;
  AppTerminating = false;
  GatewayCredits = 0;
  HelpTopic.clear();
}

