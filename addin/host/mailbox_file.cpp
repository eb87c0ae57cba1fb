/*
 * Converts between the mailbox profile file and a MemoryStore. kKinds ties each section word to a
 * message class and a folder. LoadMailbox chooses the kind by the section's first word, while
 * SaveMailbox chooses it by message-class prefix. Saved sections are numbered from 1 across all
 * folders together. Values pass through Escape and then Quoted on the way out, and through
 * Unescape on the way in.
 */
#include "addin/host/mailbox_file.h"

#include "platform/core/file_util.h"
#include "platform/core/profile_file.h"

namespace mailhost {

namespace {

struct Kind {
  const char* section;
  const char* messageClass;
  int folder;
};
// KindOfClass returns the first entry whose class is a prefix. Both contact kinds go to the
// contacts folder, told apart only by message class.
const Kind kKinds[] = {
    {"Contact", "IPM.Contact", mailclient::kFolderContacts},
    {"DistList", "IPM.DistList", mailclient::kFolderContacts},
    {"Appointment", "IPM.Appointment", mailclient::kFolderCalendar},
    {"Task", "IPM.Task", mailclient::kFolderTasks},
    {"Sent", "IPM.Note", mailclient::kFolderSentMail},
};

// Doubles each backslash and turns CRLF, a lone CR and a lone LF each into the two characters
// "\n". So "a\r\nb\nc" becomes one line, and every line break comes back as CRLF after a load.
std::string Escape(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\') {
      out += "\\\\";
    } else if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') {
      out += "\\n";
      ++i;
    } else if (value[i] == '\n' || value[i] == '\r') {
      out += "\\n";
    } else {
      out += value[i];
    }
  }
  return out;
}

// "\n" becomes CRLF and any other escaped character stands for itself, so a doubled backslash
// gives one backslash. A backslash at the very end is kept as it is.
std::string Unescape(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      const char next = value[++i];
      out += next == 'n' ? std::string("\r\n") : std::string(1, next);
    } else {
      out += value[i];
    }
  }
  return out;
}

// Blanks at either end survive the reader's trimming inside quotes.
std::string Quoted(const std::string& value) {
  // An empty value is left unchanged; quotes are added only when the value starts or ends with a
  // space or a quote.
  if (value.empty()) return value;
  const char first = value.front(), last = value.back();
  if (first == ' ' || last == ' ' || first == '"' || last == '"') return "\"" + value + "\"";
  return value;
}

const Kind* KindOfSection(const std::string& section) {
  // "Contact 12" gives "Contact"; a section name without a space is compared whole. Sections of an
  // unknown kind are skipped by LoadMailbox.
  const std::string word = section.substr(0, section.find(' '));
  for (const auto& kind : kKinds)
    if (word == kind.section) return &kind;
  return nullptr;
}

const Kind* KindOfClass(const std::string& messageClass) {
  for (const auto& kind : kKinds)
    if (messageClass.rfind(kind.messageClass, 0) == 0) return &kind;
  return nullptr;
}

}  // namespace

bool LoadMailbox(const std::string& path, mailclient::MemoryStore& store) {
  std::string bytes;
  // A missing file counts as an empty mailbox and succeeds; only a file that exists but cannot be
  // read fails.
  if (!platform::FileExists(path)) return true;
  if (!platform::ReadWholeFile(path, bytes)) return false;
  const auto data = platform::ProfileData::Parse(bytes);
  for (const auto& section : data.SectionNames()) {
    const Kind* kind = KindOfSection(section);
    if (!kind) continue;
    // MessageClass starts as the kind's class and stays first; a MessageClass entry in the file
    // overwrites it in place instead of being added twice.
    std::vector<std::pair<std::string, std::string>> properties = {{"MessageClass", kind->messageClass}};
    for (const auto& entry : data.EntryNames(section)) {
      const std::string value = Unescape(data.Get(section, entry).value_or(""));
      if (entry == "MessageClass") properties[0].second = value;
      else properties.emplace_back(entry, value);
    }
    // What the mail client shows as the item's subject.
    bool hasSubject = false;
    for (const auto& p : properties) hasSubject = hasSubject || p.first == "Subject";
    if (!hasSubject)
      for (const auto& p : properties)
        if (p.first == "FileAs" || p.first == "DLName") {
          properties.emplace_back("Subject", p.second);
          break;
        }
    // AddItem gives every loaded item a fresh EntryID.
    store.AddItem(kind->folder, properties);
  }
  return true;
}

bool SaveMailbox(const std::string& path, mailclient::MemoryStore& store) {
  platform::ProfileData data;
  // Numbers run on across all folders: two contacts and then one appointment give "Contact 1",
  // "Contact 2", "Appointment 3".
  int number = 0;
  for (int folder : {mailclient::kFolderContacts, mailclient::kFolderCalendar, mailclient::kFolderTasks,
                     mailclient::kFolderSentMail}) {
    for (const auto& record : store.Folder(folder).Records()) {
      const Kind* kind = KindOfClass(record->Value("MessageClass"));
      // A record whose class matches no kind is written as a "Sent" section.
      const std::string section = std::string(kind ? kind->section : "Sent") + " " + std::to_string(++number);
      for (const auto& [name, value] : record->properties)
        if (name != "EntryID") data.Set(section, name, Quoted(Escape(value)));
    }
  }
  // The whole file is replaced in one step rather than edited in place.
  return platform::ReplaceFileAtomically(path, data.Serialize());
}

std::string SampleMailbox() {
  return "[Contact 1]\r\nFileAs=Doe, John\r\nMobileTelephoneNumber=+44 (20) 7946 0000\r\n"
         "[Contact 2]\r\nFileAs=Lee, Ann\r\nMobileTelephoneNumber=+1 555 0100\r\n"
         "[Contact 3]\r\nFileAs=Office\r\nMobileTelephoneNumber=\r\n"
         "[DistList 1]\r\nDLName=Friends\r\n"
         "[Appointment 1]\r\nSubject=Dentist\r\nLocation=@SMS@ Lee, Ann\r\nBody=Dentist at 3 pm\r\n"
         "[Appointment 2]\r\nSubject=Team meeting\r\nLocation=Room 4\r\nBody=Weekly\r\n"
         "[Task 1]\r\nSubject=Pay the bill\r\nBody=Due today\r\n";
}

}  // namespace mailhost
