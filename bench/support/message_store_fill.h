#pragma once
// A message store filled for a benchmark in one replace: `count` text
// messages of three lines of 153 characters, sent to numbers of their own.
// The store must be open (fDB). adjust may change a record before it is
// written (its state, folder or result text).
#include <cstdio>
#include <functional>
#include <string>

#include "common/globals.h"
#include "storage/databases.h"
#include "storage/ini_engine.h"
#include "storage/records.h"

namespace bench {

inline std::string StoredLine(int message, int line) {
  std::string text = "Message " + std::to_string(message) + " part " + std::to_string(line) + ": ";
  while (text.size() < 153) text += "Lorem ipsum dolor sit amet ";
  return text.substr(0, 153);
}

// "yyyymmdd" + six digits of i + "000": IDs in the order of i.
inline std::string StoredId(const char* day, int i) {
  char id[32];
  std::snprintf(id, sizeof id, "%s%06d000", day, i);
  return id;
}

inline void FillMessageStore(int count, const char* day, const std::string& receipt,
                            const std::function<void(int, TMessageType&)>& adjust = nullptr) {
  if (count <= 0) return;
  TApdIniDBase& db = fDB->DBMessages;
  TFieldListScope layout(db, TMessageType::FieldList(3));
  db.Transact([&](TIniDatabase& engine, platform::ProfileData& data, bool& save) {
    iEnsureLayout(data);
    for (int i = 0; i < count; ++i) {
      TMessageType m;
      m.ID = StoredId(day, i);
      m.Recipient = "[SMS:+49170" + std::to_string(1000000 + i) + "]";
      m.Type = mtText;
      m.Sent = msSent;
      m.Folder = folders::kSent;
      m.Receipt = receipt;
      m.NbrMsgLines = 3;
      for (int l = 0; l < 3; ++l) m.Message[static_cast<size_t>(l)] = StoredLine(i, l);
      if (adjust) adjust(i, m);
      TDBRecord r;
      m.ToRecord(r);
      if (int code = iAddIniRecord(engine, data, r)) return code;
    }
    save = true;
    return 0;
  });
}

}  // namespace bench
