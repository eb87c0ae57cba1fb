#pragma once
// What the phone's display hands to the send dialog: the type and what the
// records of each recipient are built from.
#include <string>

struct Composition {
  int msgType = 1;            // MsgType
  std::string text;           // the memo's text (ANSI, CR LF line ends); for a WAP download the path
  std::string imageFile;      // the picture's or logo's file (system encoding)
  std::string operatorEntry;  // the chosen line of the operator list
  std::string pictureText;    // the memo's text again: a picture's caption
};
