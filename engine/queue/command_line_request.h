#pragma once
// A send request as the command line gives it: the grammar of the parameters
// and the gathering of the message (text, ".TXT" file, ring-tone file, image,
// operator entry) before its records are queued.
#include <string>
#include <vector>

// The parameters after the program name, as the system passed them (UTF-8).
struct CommandLineWords {
  bool commandLineRun = false;  // three or more parameters
  bool debug = false;           // the first parameter contains "/DEBUG"
  int msgType = 1;              // from the keyword; any unknown word is a text message
  std::string recipient;        // as given (UTF-8)
  std::vector<std::string> rest;  // the parameters after the recipient (UTF-8)
};
CommandLineWords ParseCommandLine(const std::vector<std::string>& parameters);

// What a request queues for each of its recipients. Texts are ANSI; the image
// file is a path in the system's encoding.
struct SendRequest {
  int msgType = 1;
  std::string recipient;  // a name, "[SMS:number]" or ">" and a contact-list name
  std::string text;
  std::string imageFile;
  std::string operatorEntry;
};

// Gathers the message of a command line. False with a reason when a file or
// the operator entry that the type needs is missing.
bool GatherCommandLineRequest(const CommandLineWords& words, SendRequest& request,
                              std::string& error);

// A recipient that may be stored: not empty, no control characters, no
// longer than the record's field (a cut name could name someone else), and
// for "[SMS:...]" a number that CleanRecipientNumber accepts.
bool RecipientAcceptable(const std::string& recipient, std::string& reason);
// The recipient as it is stored: a "[SMS:...]" number cleaned ("[SMS:+4412345]"),
// a name as it is. Only for an acceptable recipient.
std::string StoredRecipient(const std::string& recipient);
