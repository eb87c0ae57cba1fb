#pragma once
// The result text stored with a message copied from a phone: "Inbox => port"
// for a received one, the sent text and the port for one the phone sent.
#include <string>

std::string CopiedMessageReceipt(const std::string& folder, const std::string& mobilePort);
