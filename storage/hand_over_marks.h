#pragma once
// What a peer has of the records being sent: the hand-over marks
// ("HandedOver.ini" in ApplicationDir). The Outbox pass notes a record here,
// fsync'd under the file's lock, just before its request, frame or PDU
// leaves; the note goes once the record is filed. A record that a dead run
// left in msSending without a mark never reached a peer and is sent again;
// one with a mark may have reached it and is never resent by the program.
//
// A picture on a serial link goes out as three parts: its mark says how many
// parts were handed over and the concatenation reference they carry, so a
// later run continues with the next part under the same reference. The file
// also keeps the reference the next picture takes.
//
// Each entry is padded to a fixed width when it is made, so that its later
// updates (the parts accepted, "sent" with its result text) overwrite it in
// place: they need no new disk space, and still work when the disk is full
// or the folder can no longer take new files.
#include <optional>
#include <string>
#include <vector>

struct HandOverMark {
  enum class Status {
    HandedOver,     // the last part counted was handed over; its answer is not known
    PartsAccepted,  // every part counted was accepted; the next one is not handed over
    Sent,           // the whole message was accepted; receipt holds its result text
  };
  Status status = Status::HandedOver;
  int parts = 1;  // parts handed over (1 for every message but a picture's)
  int ref = 0;    // the picture's concatenation reference
  std::string receipt;
};

// Notes the hand-over of part `parts` of id. firstPartNextRef, when given,
// is stored as the next picture's reference in the same write. False (with
// platform::LastFileError) when it cannot be noted.
bool MarkHandedOver(const std::string& id, int parts, int ref,
                    std::optional<int> firstPartNextRef = std::nullopt);
// In-place updates of an existing mark (false when there is none, or the
// file cannot be written).
bool MarkPartsAccepted(const std::string& id, int parts, int ref);
bool MarkSent(const std::string& id, const std::string& receipt);
std::optional<HandOverMark> HandOverMarkOf(const std::string& id);
// The ids that have a mark.
std::vector<std::string> MarkedIds();
void ClearHandOverMark(const std::string& id);
// The reference the next picture takes (1 to 255).
int NextPictureRef();
