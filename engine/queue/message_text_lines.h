#pragma once
// How a message's text is kept in a record's lines and joined again: one rule
// for storing, splitting into parts, sending and showing. A line end of the
// text ends a stored line; a line longer than a stored line holds goes on in
// the next one, its stored line ending in kLineGoesOn. Joining puts the
// link's line end between two lines (never after the last one) and nothing
// after a line that goes on, so what is sent is what was typed. Records
// stored before the mark existed join as before, except that no line end
// follows their last line.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/records.h"

// The mark at the end of a stored line that goes on in the next one. The
// store blanked every control character before it, so no older record holds
// one; no text to send may hold it (the builder refuses it).
inline constexpr char kLineGoesOn = TMessageType::kLineGoesOn;

// The stored lines of a text, each at most width characters, the mark
// included (width is at least 2). An empty text has no line; a text ending in a line end ends with an
// empty line, so that the line end is kept.
std::vector<std::string> MessageTextLines(const std::string& text, std::size_t width);

// The text of stored lines, with lineEnd between lines (CR LF to a phone,
// a centre or a gateway; a blank to a centre that takes one line; LF on
// the screen).
std::string JoinMessageTextLines(const std::vector<std::string>& lines, std::string_view lineEnd);

// A text in parts of at most partSize units of what the link transmits: a
// line end (CR LF, a lone CR or LF) weighs lineEndWeight and is never
// split, every other character weigh(c). Each part holds the text's line
// ends as "\r\n". An empty text is one empty part.
std::vector<std::string> TransmittedParts(const std::string& text, std::size_t partSize,
                                          std::size_t lineEndWeight,
                                          const std::function<std::size_t(char)>& weigh);
