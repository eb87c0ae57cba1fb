/*
 * Writes one message copy into the default Sent Mail folder through the client's MAPI namespace,
 * in three saves on two handles to the same item.
 */
#include "addin/sent_items.h"

namespace dorvane {

void SaveToSentItems(mailclient::Application& application, const std::string& to, const std::string& subject,
                     const std::string& body) {
  auto session = application.GetNamespace("MAPI");
  auto sentItems = session->GetDefaultFolder(mailclient::kFolderSentMail);
  std::string entryId;
  {
    auto post = sentItems->GetItems()->Add("IPM.Post");
    post->Set("Subject", subject);
    post->Set("Body", body);
    post->Save();
    post->Set("MessageClass", "IPM.Note");
    post->Save();
    entryId = post->Get("EntryID");
  }
  // The EntryID read after both saves finds that same item again, now as a mail.
  auto mail = session->GetItemFromID(entryId);
  mail->Set("To", to);
  mail->Save();
}

}  // namespace dorvane
