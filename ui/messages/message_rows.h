#pragma once
// What the message list shows of a record, without a widget: the column
// captions, the date caption of an ID, the state texts, a row's texts, the
// count line under the list, and which states Resubmit takes. Every text
// comes from the translator when it is asked for, so a change of language
// shows at the next listing.
#include <string>
#include <vector>

#include "storage/records.h"

// The six column captions, each padded with blanks to its width in
// characters (the last one empty and 0 wide).
std::vector<std::string> MessageListCaptions();

// The ID "yyyymmddhhnnssccc" shown as "yyyy/mm/dd hh:nn:ss.ccc"; an ID of
// another length is shown as it is.
std::string MessageDateCaption(const std::string& id);

// The message key of a state's text, and the text; "" for an unknown state.
// kNoNumber stands for a record that cannot be read.
std::string StateKey(int state);
std::string StateText(int state);

// The state a row shows: kNoNumber for a record with a field that cannot be
// read, else its state.
int RowState(const TMessageType& record);
// A row's six texts: date, recipient, state (or that the record cannot be
// read), result text, the first line (the "(image)" text for pictures and
// logos, whose lines are bitmap hex), and the empty sixth.
std::vector<std::string> MessageRowTexts(const TMessageType& record);

// The status bar's text: "n entries", and with a filter in force
// "n entries   [Filter: text]".
std::string MessageCountText(int count, const std::string& filter);

// Resubmit is offered for one row that was sent, confirmed or failed.
bool ResubmitOffered(int selectedRows, int state);

// The type of message that Resubmit hands back to the main window for
// editing (text, flash, ring tone): the others are queued again unchanged.
bool EditableInMainWindow(int type);

// The name of a new folder: "New", else "New(1)", "New(2)" ... the first
// that no text of the tree has (letter case counts).
std::string NewFolderName(const std::vector<std::string>& nodeTexts);
