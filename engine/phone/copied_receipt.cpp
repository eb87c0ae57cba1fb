/*
 * Builds the receipt text for a message copied from a phone, chosen by the message's folder.
 */
#include "engine/phone/copied_receipt.h"

#include "common/globals.h"
#include "common/language.h"

std::string CopiedMessageReceipt(const std::string& folder, const std::string& mobilePort) {
  if (folder == folders::kInbox) return folders::kInbox + " => " + mobilePort;
  if (folder == folders::kSent) return GetMsgText("msgMsgSent") + " => " + mobilePort;
  // Any other folder gets an empty receipt.
  return "";
}
