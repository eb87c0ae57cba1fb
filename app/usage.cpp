/*
 * Builds the texts printed for --help and --version. The usage text shows the data folder the
 * caller passes in, or a hint to set VELMIRA_HOME when that path is empty. The version comes from
 * the build's VELMIRA_VERSION definition.
 */
#include "app/usage.h"

#ifndef VELMIRA_VERSION
// With no version defined by the build, --version prints "velmira unknown".
#define VELMIRA_VERSION "unknown"
#endif

std::string UsageText(const std::string& applicationDir) {
  // The session log path is dir followed directly by "SESSION.LOG", with no separator added, so
  // applicationDir has to end in one: "/home/u/.local/share/velmira/" gives
  // ".../velmira/SESSION.LOG". An empty dir puts the placeholder in both lines.
  const std::string dir = applicationDir.empty() ? "(no home folder: set VELMIRA_HOME)" : applicationDir;
  // The adjacent literals up to "data folder: " merge into one literal, and adding the std::string
  // dir turns the rest of the expression into std::string concatenation.
  return "usage: velmira                                   start the program\n"
         "       velmira [/DEBUG] KEYWORD RECIPIENT PARAMETERS...   send a message\n"
         "       velmira --help | --version\n"
         "\n"
         "keywords (any case; any other word sends its words as a text):\n"
         "  SMST    text           the words of the text, or the path of a .TXT file\n"
         "  SMSF    flash message  as SMST\n"
         "  SMSR    ring tone      a text file holding the RTTTL tune\n"
         "  SMSP    picture        a GIF file\n"
         "  SMSOL   operator logo  a line of operators.db (name:12345), then a GIF file\n"
         "  SMSGL   group logo     a GIF file\n"
         "  SMSWAP  WAP download   the file to upload\n"
         "\n"
         "recipient: an address-book name, \"[SMS:+4412345]\" (a number), or \">list\"\n"
         "(every member of a contact list). /DEBUG writes a trace to the session log.\n"
         "\n"
         "exit codes: 0  every message this run queued was sent (a run that finds\n"
         "               another one sending waits for its messages' outcome)\n"
         "            255 one of them failed\n"
         "            2  nothing was queued (bad arguments, empty message, unknown list\n"
         "               or operator, missing file, full store, no settings), or the\n"
         "               data folder is unusable\n"
         "            3  sent, but it could not be filed under Sent: do not send it\n"
         "               again (the next run files it)\n"
         "            4  queued, not sent yet: it waits in the Outbox for the process\n"
         "               that sends, which sends it later (do not send it again)\n"
         "            5  may have been sent: do not send it again (it was handed over\n"
         "               and no clear answer came: a time-out, a cut reply, a stop);\n"
         "               this code wins when the run's messages differ\n"
         "SIGINT and SIGTERM stop a run in order: a message not handed over yet stays\n"
         "queued for the next run, one handed over is filed as its answer says.\n"
         "\n"
         "data folder: " + dir + "\n"
         "  ($VELMIRA_HOME when set, else $XDG_DATA_HOME/velmira, else\n"
         "  ~/.local/share/velmira): the databases (*.DB), velmira.ini, language.csv\n"
         "session log: " + dir + "SESSION.LOG (the previous one: SESSION.LOG.1)\n";
}

// Wrapping the first literal in std::string lets the version and newline be appended with +,
// giving e.g. "velmira unknown\n".
std::string VersionText() { return std::string("velmira ") + VELMIRA_VERSION + "\n"; }
