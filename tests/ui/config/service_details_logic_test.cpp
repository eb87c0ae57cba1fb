// The service dialog's decisions without a window: its checks in order, the
// record it writes, its layout per protocol, the list's texts and what
// becomes of the configured centre.
#include <gtest/gtest.h>

#include <set>

#include "common/text_helpers.h"
#include "ui/config/service_details_logic.h"

namespace {

using services::ServiceForm;

// Starting form that passes every check as a new dial-up record: UCP protocol, a name not yet
// stored, an access ID and port settings in the comma form. Each case below edits only what it
// tests.
ServiceForm ValidDialUp() {
  ServiceForm f;
  f.name = "My centre";
  f.accessId = "0123";
  f.parameter1 = "9600,N,8,1";
  f.protocol = spUCP;
  return f;
}

// Every case starts from the same valid form, so each edit isolates one check. Where two fields
// are broken, the expected key shows which check runs first. In the first case an empty name and
// an empty access ID give m005, not m006, so the name is checked before the access ID.
TEST(ServiceDialogChecks, FirstFailingCheckNamesItsMessage) {
  const std::set<std::string> stored = {"MY CENTRE", "OTHER"};
  // The set holds upper-case keys and the lookup upper-cases the name it is asked about. So "my
  // CENTRE" finds "MY CENTRE", and a taken name is matched without regard to letter case.
  auto exists = [&](const std::string& name) { return stored.count(UpperText(name)) > 0; };
  struct Case {
    const char* name;
    std::function<void(ServiceForm&)> edit;
    // Whether the form shows the API_ID row. An internet form lacking an API_ID is refused with
    // m006 only when this is true. The dial-up cases all pass false.
    bool apiIdRowShown;
    // Expected message key; an empty key means the form is accepted.
    std::string key;
  } cases[] = {
      {"empty name", [](ServiceForm& f) { f.name.clear(); f.accessId.clear(); }, false, "m005"},
      {"name the storage cannot hold", [](ServiceForm& f) { f.name = "a]b"; }, false, "msgBadServiceName"},
      {"reserved name", [](ServiceForm& f) { f.name = "Index"; }, false, "msgBadServiceName"},
      {"name with an outer blank", [](ServiceForm& f) { f.name = "New "; }, false, "msgBadServiceName"},
      {"name a reader takes for a comment", [](ServiceForm& f) { f.name = ";New"; }, false, "msgBadServiceName"},
      {"empty access ID", [](ServiceForm& f) { f.name = "New"; f.accessId.clear(); }, false, "m006"},
      {"internet with the API_ID row and no API_ID",
       [](ServiceForm& f) { f.name = "New"; f.protocol = spInternet; }, true, "m006"},
      {"internet without the API_ID row needs none",
       [](ServiceForm& f) { f.name = "New"; f.protocol = spInternet; f.parameter1.clear(); }, false, ""},
      {"dial-up without port settings",
       [](ServiceForm& f) { f.name = "New"; f.parameter1.clear(); }, false, "m007"},
      {"dial-up with bad port settings",
       [](ServiceForm& f) { f.name = "New"; f.parameter1 = "fast please"; }, false, "m007"},
      {"new record under a taken name, other case",
       [](ServiceForm& f) { f.name = "my CENTRE"; }, false, "m008"},
      {"new record under a free name", [](ServiceForm& f) { f.name = "New"; }, false, ""},
      {"rename onto another record",
       [](ServiceForm& f) { f.isNew = false; f.oldName = "My centre"; f.name = "other"; }, false, "m008"},
      {"case-only rename is the record itself",
       [](ServiceForm& f) { f.isNew = false; f.oldName = "My centre"; f.name = "MY CENTRE"; }, false, ""},
      {"edit keeping the name",
       [](ServiceForm& f) { f.isNew = false; f.oldName = "My centre"; }, false, ""},
  };
  // SCOPED_TRACE puts the case's name on any failure inside the loop, so a failing row is
  // identified without a loop index.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServiceForm f = ValidDialUp();
    c.edit(f);
    // The internet case without the API_ID row has cleared port settings yet is accepted, so the
    // port check applies only to the dial-up forms here. For an existing record, a name matching
    // another stored record is refused. A name equal to oldName in any letter case is the record
    // itself.
    EXPECT_EQ(services::CheckServiceForm(f, c.apiIdRowShown, exists), c.key);
  }
}

// Two accepted spellings: four comma-separated fields (speed, parity N/E/O in either case, data
// bits, stop bits 1, 1.5 or 2, blanks allowed around each), and keyword pairs. Refused are a
// missing or fifth field, an unknown parity letter, 9 data bits, 3 stop bits, a speed that is not
// a positive number, an unknown keyword and a keyword with no value.
TEST(ServiceDialogChecks, PortSettingsTexts) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"9600,N,8,1", true},
      {"1200,e,7,1", true},
      {"300,O,7,2", true},
      {"115200,N,8,1.5", true},
      {" 9600 , n , 8 , 1 ", true},
      {"baud=9600 parity=N data=8 stop=1", true},
      {"BAUD=1200 PARITY=E DATA=7 STOP=2", true},
      {"baud=19200", true},
      {"9600", true},  // the speed alone, as "baud=9600"
      {"", false},
      {"9600,N,8", false},
      {"9600,X,8,1", false},
      {"9600,N,9,1", false},
      {"9600,N,8,3", false},
      {"fast,N,8,1", false},
      {"0,N,8,1", false},
      {"-9600,N,8,1", false},
      {"9600,N,8,1,1", false},
      {"baud=9600 parity=Q", false},
      {"baud=9600 speed=1", false},
      {"baud=", false},
  };
  // The text is quoted in the failure message so the empty and blank-padded cases can be told
  // apart.
  for (const Case& c : cases) EXPECT_EQ(IsCommSettingsValid(c.text), c.valid) << '"' << c.text << '"';
}

// The form's name (31), password (40) and comment (300) exceed the record's widths, so the fill
// cuts them to 30, 30 and 255 characters.
TEST(ServiceDialogRecord, EditedFieldsAreCutAndTheTemplateStays) {
  TPagerService r;
  r.ServiceName = "Old";
  r.Parameter2 = "|&flash=1";
  r.Parameter3 = "/send|user=&";
  r.Parameter4 = "REQ_API_ID";
  ServiceForm f = ValidDialUp();
  f.name = std::string(31, 'n');
  f.password = std::string(40, 'p');
  f.comment = std::string(300, 'c');
  f.protocol = spInternet;
  // Eight box states, in the order of the capability digits.
  f.checks = {true, false, true, false, false, false, true, true};
  services::FillServiceRecord(f, r);
  EXPECT_EQ(r.ServiceName.size(), 30u);
  EXPECT_EQ(r.AccessPassword.size(), 30u);
  EXPECT_EQ(r.Comment.size(), 255u);
  EXPECT_EQ(r.Protocol, spInternet);
  // The eight box digits 10100011 are followed by 00, giving ten digits for a record whose
  // capability was not set before.
  EXPECT_EQ(r.Capability, "1010001100");
  // Parameter2 to Parameter4 are not on the form, so a gateway's request template and its API_ID
  // keyword survive the fill unchanged.
  EXPECT_EQ(r.Parameter2, "|&flash=1");
  EXPECT_EQ(r.Parameter3, "/send|user=&");
  EXPECT_EQ(r.Parameter4, "REQ_API_ID");
}

// Every protocol keeps the parameter row. Internet swaps both labels, and only an internet service
// whose record requests an API_ID shows the API_ID row. That case narrows the access ID box from
// 233 to 80.
TEST(ServiceDialogLayout, RowsAndWidthsPerProtocol) {
  struct Case {
    int protocol;
    bool reqApiId;
    std::string accessLabel, parameterLabel;
    bool parameterRow, apiRow;
    int width;
  } cases[] = {
      {spXIO, true, "m129", "m130", true, false, 233},
      {spUCP, false, "m129", "m130", true, false, 233},
      {spInternet, false, "m160", "msgGatewayAddress", true, false, 233},
      {spInternet, true, "m160", "msgGatewayAddress", true, true, 80},
  };
  for (const Case& c : cases) {
    const auto l = services::LayoutForProtocol(c.protocol, c.reqApiId);
    EXPECT_EQ(l.accessIdLabelKey, c.accessLabel);
    EXPECT_EQ(l.parameter1LabelKey, c.parameterLabel);
    EXPECT_EQ(l.parameter1Row, c.parameterRow);
    EXPECT_EQ(l.apiIdRow, c.apiRow);
    EXPECT_EQ(l.accessIdWidth, c.width);
  }
}

// The password column shows six asterisks for any non-empty password, whatever its length, and
// stays empty when there is no password.
TEST(ServiceList, RowTextsNeverShowThePassword) {
  TPagerService s;
  s.ServiceName = "A";
  s.AccessID = "id";
  s.AccessPassword = "secret";
  s.Parameter1 = "9600,N,8,1";
  s.Protocol = spXIO;
  s.Comment = "c";
  EXPECT_EQ(services::ServiceRowTexts(s),
            (std::vector<std::string>{"A", "id", "******", "9600,N,8,1", "XIO/TAP", "c"}));
  s.AccessPassword = "a much longer password";
  EXPECT_EQ(services::ServiceRowTexts(s)[2], "******");
  s.AccessPassword.clear();
  // Protocol 7 is none of the known protocols, so its column text is empty.
  s.Protocol = 7;
  EXPECT_EQ(services::ServiceRowTexts(s)[2], "");
  EXPECT_EQ(services::ServiceRowTexts(s)[4], "");
}

TEST(ServiceChange, ConfiguredCentreFollowsOrFallsBackToTheLinksDefault) {
  // Records as they stand after the change. The order matters: the modem fallback picks Beta, the
  // first dial-up centre, and the internet fallback picks the KZQ Software gateway.
  const std::vector<settings::ServiceInfo> after = {
      {"(Internet) KZQ Software", spInternet, "", ""},
      {"Beta", spUCP, "", ""},
      {"Gamma", spXIO, "", ""},
  };
  struct Case {
    const char* name;
    int link;
    std::string configured, oldName, newName;
    // std::nullopt means the configured centre is left as it is. A value is the centre to store
    // instead.
    std::optional<std::string> result;
  } cases[] = {
      {"another record changed", ltModem, "Gamma", "Alpha", "", std::nullopt},
      {"edited without a rename", ltModem, "Gamma", "Gamma", "Gamma", std::nullopt},
      {"modem centre renamed", ltModem, "Alpha", "Alpha", "Beta", "Beta"},
      {"modem centre renamed in case only", ltModem, "gamma", "gamma", "Gamma", "Gamma"},
      {"modem centre deleted", ltModem, "Alpha", "Alpha", "", "Beta"},
      {"internet gateway renamed out of the three", ltInternet, "(Internet) Clickatell",
       "(Internet) Clickatell", "Click", "(Internet) KZQ Software"},
      {"direct link centre deleted", ltDirectLink, "Alpha", "alpha", "", "(Internet) KZQ Software"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases traced: when the configured name equals oldName (case-sensitively in these cases) and
    // newName is non-empty, the result is newName, even for a case-only rename. An empty newName
    // is a deletion and yields the link's default. With "Click", a renamed gateway still yields
    // the KZQ default. The direct-link case shows the match with oldName ignores case.
    EXPECT_EQ(services::CentralAfterChange(c.link, c.configured, c.oldName, c.newName, after), c.result);
  }
  // With no records left there is nothing to fall back to, so the result is an empty string rather
  // than std::nullopt.
  EXPECT_EQ(services::CentralAfterChange(ltModem, "A", "A", "", {}), std::string());
}

}  // namespace
