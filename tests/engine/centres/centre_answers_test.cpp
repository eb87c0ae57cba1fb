// How the answers of a UCP and a TAP centre are read: only a well-formed
// result for what was just sent decides; noise and other frames wait.
#include <gtest/gtest.h>

#include "engine/centres/tap_block.h"
#include "engine/centres/ucp_reply.h"
#include "tests/peers/ucp_centre.h"

namespace {

using Kind = UcpResult::Kind;

// Each case pairs the raw bytes received with the transaction number and operation just sent.
// FindUcpResult must settle only on a well-formed result frame that matches both. A stale
// acceptance for transaction 00 followed by this transaction's refusal therefore yields the
// refusal. Noise that contains an STX before a real frame does not hide the frame.
TEST(UcpAnswer, OnlyTheResultOfThisTransactionAndOperationDecides) {
  struct Case {
    const char* name;
    std::string received;
    const char* trn;
    const char* operation;
    Kind kind;
    std::string reason;
  } cases[] = {
      {"acceptance of 01", peers::UcpResultFrame("01", "01", true), "01", "01", Kind::kAccepted, ""},
      {"acceptance of 51 with MVP", peers::UcpRawFrame("02/00027/R/51/A//0612345/"), "02", "51", Kind::kAccepted, ""},
      {"checksum in lower case", peers::UcpRawFrame("01/00019/R/01/A//", "69"), "01", "01", Kind::kAccepted, ""},
      {"refusal with the centre's text", peers::UcpResultFrame("01", "01", false, "02", "Syntax error"), "01", "01",
       Kind::kRefused, "02 (Syntax error)"},
      {"refusal without text", peers::UcpResultFrame("00", "51", false, "24"), "00", "51", Kind::kRefused,
       "24 (Message too long)"},
      {"refusal of an unlisted code", peers::UcpResultFrame("01", "01", false, "99"), "01", "01", Kind::kRefused, "99"},
      {"wrong checksum", peers::UcpRawFrame("01/00019/R/01/A//", "ZZ"), "01", "01", Kind::kNone, ""},
      {"wrong length", peers::UcpRawFrame("01/00020/R/01/A//"), "01", "01", Kind::kNone, ""},
      {"another transaction", peers::UcpResultFrame("38", "01", true), "01", "01", Kind::kNone, ""},
      {"another operation", peers::UcpRawFrame("01/00023/R/31/A/0000/"), "01", "01", Kind::kNone, ""},
      {"an operation, not a result", peers::UcpRawFrame("01/00019/O/01/A//"), "01", "01", Kind::kNone, ""},
      {"broken frame", peers::UcpRawFrame("zz/xxxxx/R/01/A//", "QQ"), "01", "01", Kind::kNone, ""},
      {"noise", "noise/A/noise", "01", "01", Kind::kNone, ""},
      {"unfinished frame", peers::UcpResultFrame("01", "01", true).substr(0, 10), "01", "01", Kind::kNone, ""},
      {"noise with an STX, then the acceptance", "\x02zz/A/" + peers::UcpResultFrame("01", "01", true), "01", "01",
       Kind::kAccepted, ""},
      {"another frame's acceptance, then this refusal",
       peers::UcpResultFrame("00", "01", true) + peers::UcpResultFrame("01", "01", false, "07"), "01", "01",
       Kind::kRefused, "07 (Authentication failure)"},
  };
  for (const Case& c : cases) {
    const UcpResult r = FindUcpResult(c.received, c.trn, c.operation);
    EXPECT_EQ(r.kind, c.kind) << c.name;
    // The reason is checked only for refusals. It is the code followed by the centre's own text
    // when the centre sends one ("02 (Syntax error)"), otherwise by a listed text ("24 (Message
    // too long)"). An unlisted code stands alone ("99").
    if (r.kind == Kind::kRefused) {
      EXPECT_EQ(UcpRefusalReason(r), c.reason) << c.name;
    }
  }
}

// An ACK counts only on a line of its own ended by CR. An ACK inside other text, or one not yet
// followed by CR, decides nothing. NAK, RS, ESC EOT or "NOT OK" on their own lines refuse.
TEST(TapAnswer, OnlyALineOfItsOwnAcceptsOrRefuses) {
  struct Case {
    const char* name;
    std::string received;
    TapAnswer answer;
  } cases[] = {
      {"text, then ACK", "211 Page(s) Sent Successfully\r\x06\r", TapAnswer::kAccepted},
      {"login accepted", "110 1.8\r\x06\r\x1B[p\r", TapAnswer::kAccepted},
      {"ACK inside noise, then NAK", "no\x06ise\r\x15\r", TapAnswer::kRefused},
      {"RS", "\x1E\r", TapAnswer::kRefused},
      {"forced disconnect", "\x1B\x04\r", TapAnswer::kRefused},
      {"NOT OK", "NOT OK\r", TapAnswer::kRefused},
      {"ACK not yet ended", "\x06", TapAnswer::kNone},
      {"only text", "110 1.8\r", TapAnswer::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(FindTapAnswer(c.received), c.answer) << c.name;
}

}  // namespace
