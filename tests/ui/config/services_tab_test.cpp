// The SMS central tab and the service dialog, offscreen, with the shipped
// service table.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include "common/session_log.h"
#include "platform/qt_text.h"
#include "tests/ui/config/config_fixture.h"
#include "ui/config/list_operations.h"
#include "ui/controls/input_controls.h"

namespace {

using platform::AnsiToQString;
using platform::QStringToAnsi;

// Fixture helpers over the services list. Captions reads column 0 of each top-level row in
// displayed order. Select clears the selection first, so afterwards exactly the given rows are
// selected.
class ServicesTabTest : public ConfigWindowsTest {
 protected:
  std::vector<std::string> Captions() {
    std::vector<std::string> names;
    QTreeWidget* list = Services().lvPagerServices;
    for (int i = 0; i < list->topLevelItemCount(); ++i) names.push_back(RowText(list->topLevelItem(i), 0));
    return names;
  }
  void Select(const std::vector<int>& rows) {
    QTreeWidget* list = Services().lvPagerServices;
    list->clearSelection();
    for (int row : rows) list->topLevelItem(row)->setSelected(true);
  }
};

// The stored Clickatell password is set before Refill, so the list is rebuilt from the changed
// table. Row 0 shows the mask, and row 1 (Infobiiip, no password) shows an empty cell.
TEST_F(ServicesTabTest, ListShowsTheTableSortedWithPasswordsMasked) {
  TPagerService c = Service("(Internet) Clickatell");
  c.AccessPassword = "top secret";
  ASSERT_EQ(DBUpdateRecord(fDB->DBPagerService, c.ServiceName, c), DBResult::Done);
  Windows().Refill();
  EXPECT_EQ(Captions(), (std::vector<std::string>{"(Internet) Clickatell", "(Internet) Infobiiip",
                                                  "(Internet) KZQ Software", "Example pager centre (TAP)",
                                                  "Example SMS centre (UCP)"}));
  QTreeWidget* list = Services().lvPagerServices;
  EXPECT_EQ(RowText(list->topLevelItem(0), 2), "******");
  EXPECT_EQ(RowText(list->topLevelItem(1), 2), "");
  EXPECT_EQ(RowText(list->topLevelItem(3), 4), "XIO/TAP");
  EXPECT_EQ(RowText(list->topLevelItem(4), 3), "9600,N,8,1");
  EXPECT_EQ(RowKey(list->topLevelItem(4)), "Example SMS centre (UCP)");
  EXPECT_EQ(QStringToAnsi(Services().sbPanel->text()), "5 entries");
  EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
  // The list has seven columns, one more than the six texts ServiceRowTexts gives a row.
  EXPECT_EQ(list->columnCount(), 7);
  // Name column: the first click sorts ascending (as filled), the second descending.
  Services().lvPagerServicesColumnClick(0);
  EXPECT_EQ(Captions().front(), "(Internet) Clickatell");
  // The list is already ascending by name, so the first click keeps the order and the second
  // reverses it, putting the UCP centre first.
  Services().lvPagerServicesColumnClick(0);
  EXPECT_EQ(Captions().front(), "Example SMS centre (UCP)");
  // Ascending by protocol text: "Internet" sorts before "UCP", and "XIO/TAP" comes last.
  Services().lvPagerServicesColumnClick(4);  // protocol, ascending
  EXPECT_EQ(RowText(list->topLevelItem(0), 4), "Internet");
  EXPECT_EQ(RowText(list->topLevelItem(4), 4), "XIO/TAP");
}

TEST_F(ServicesTabTest, NewCentreThroughTheDialogJoinsTheList) {
  Windows();
  TfSMSDetails& d = Dialog();
  // The first step fills the new-record form. Its OK is refused because "fast" is not valid port
  // settings, so the second step runs with the dialog still visible and enters the speed alone.
  WhileModal({[&] {
    EXPECT_EQ(QStringToAnsi(d.windowTitle()), "New entry");
    EXPECT_TRUE(d.rbXIO->isChecked());
    EXPECT_EQ(QStringToAnsi(d.lAccessID->text()), "Dial-in number");
    d.tbName->setText("My centre");
    d.tbAccessID->setText("0800 123");
    d.tbPassword->setText("pw");
    d.tbParameter1->setText("fast");
    d.rbUCP->click();
    d.cbSenderID->setChecked(true);
    d.bOK->click();  // refused: port settings
  }, [&] {
    EXPECT_TRUE(d.isVisible());
    d.tbParameter1->clear();
    QTest::keyClicks(d.tbParameter1, "9600");  // the speed alone, as "baud=9600"
    d.bOK->click();
  }});
  Services().bNewServiceClick();
  // Exactly one message box appeared: the port-settings refusal. The second OK was accepted
  // silently.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Please enter valid port settings, for example 9600,N,8,1."}));
  EXPECT_EQ(Dialog().ServiceDetailsResult(), "My centre");
  const TPagerService s = Service("My centre");
  EXPECT_EQ(s.AccessID, "0800 123");
  EXPECT_EQ(s.AccessPassword, "pw");
  EXPECT_EQ(s.Protocol, spUCP);
  // Only the sender-ID box was checked, which is digit 7, and the ten-digit text ends in two
  // zeros: 0000001000.
  EXPECT_EQ(s.Capability, "0000001000");
  QTreeWidget* list = Services().lvPagerServices;
  EXPECT_EQ(RowKey(list->currentItem()), "My centre");
  // The new record is current in the list, and the status panel counts six entries, up from five.
  EXPECT_EQ(QStringToAnsi(Services().sbPanel->text()), "6 entries");
}

TEST_F(ServicesTabTest, RefusedNameKeepsTheDialogOpenWithItsMessage) {
  Windows();
  TfSMSDetails& d = Dialog();
  // Three steps follow, one per refusal: a name with brackets (msgBadServiceName), then the UCP
  // centre's name in other letters (taken), then Cancel.
  WhileModal({[&] {
    d.tbName->setText("Bad [name]");
    d.tbAccessID->setText("1");
    d.tbParameter1->setText("9600,N,8,1");
    d.bOK->click();
  }, [&] {
    EXPECT_TRUE(d.isVisible());
    d.tbName->setText("example SMS CENTRE (ucp)");  // taken, in another case
    d.bOK->click();
  }, [&] {
    EXPECT_TRUE(d.isVisible());
    d.bCancel->click();
  }});
  Services().bNewServiceClick();
  const auto boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], GetMsgText("msgBadServiceName"));
  EXPECT_EQ(boxes[1], "A service with this name already exists.");
  // After Cancel the dialog returns an empty result and the table still has its five records.
  EXPECT_EQ(Dialog().ServiceDetailsResult(), "");
  EXPECT_EQ(fDB->DBPagerService.GetRecordList().size(), 5u);
}

// Clickatell's record requests an API_ID, so the dialog shows that row and the access ID box is 80
// wide. Its first OK, with no API_ID, is refused with the access-ID message.
TEST_F(ServicesTabTest, EditingAGatewayKeepsItsTemplateAndAsksForTheApiIdOnlyWhereNeeded) {
  const TPagerService before = Service("(Internet) Clickatell");
  Windows();
  TfSMSDetails& d = Dialog();
  Select({0});
  WhileModal({[&] {
    EXPECT_EQ(QStringToAnsi(d.windowTitle()), "Edit entry");
    EXPECT_TRUE(d.rbInternet->isChecked());
    // The gateway's address and its own acceptance show with their labels.
    EXPECT_FALSE(d.tbParameter1->isHidden());
    EXPECT_EQ(QStringToAnsi(d.lParameter1->text()), "Address");
    EXPECT_EQ(QStringToAnsi(d.tbParameter1->text()), before.Parameter1);
    EXPECT_FALSE(d.tbAcceptedReply->isHidden());
    EXPECT_TRUE(d.lGatewayNote->isHidden());  // it lacks nothing
    EXPECT_FALSE(d.tbAPI_ID->isHidden());  // Clickatell requests an API ID
    EXPECT_EQ(d.tbAccessID->width(), 80);
    EXPECT_EQ(QStringToAnsi(d.lAccessID->text()), "User ID");
    EXPECT_EQ(d.tbPassword->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(d.cbFlash->isChecked());
    EXPECT_FALSE(d.cbRingTone->isChecked());
    d.tbAccessID->setText("alice");
    d.tbPassword->setText("secret");
    d.bOK->click();  // refused: no API ID
  }, [&] {
    d.tbAPI_ID->setText("12345");
    d.bOK->click();
  }});
  Services().bEditServiceClick();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Please enter the number or ID."}));
  const TPagerService after = Service("(Internet) Clickatell");
  EXPECT_EQ(after.AccessID, "alice");
  EXPECT_EQ(after.API_ID, "12345");
  EXPECT_EQ(after.AccessPassword, "secret");
  // Only the edited fields changed. The address, the request template in Parameter2 to Parameter4
  // and the capability digits are stored as they were read.
  EXPECT_EQ(after.Parameter1, before.Parameter1);
  EXPECT_EQ(after.Parameter2, before.Parameter2);
  EXPECT_EQ(after.Parameter3, before.Parameter3);
  EXPECT_EQ(after.Parameter4, before.Parameter4);
  EXPECT_EQ(after.Capability, before.Capability);
  EXPECT_EQ(RowText(Services().lvPagerServices->topLevelItem(0), 2), "******");
  // A new internet service names no keyword: no API ID row, and it can be saved.
  WhileModal({[&] {
    d.tbName->setText("My gateway");
    d.tbAccessID->setText("me");
    d.rbInternet->click();
    EXPECT_TRUE(d.tbAPI_ID->isHidden());
    EXPECT_EQ(d.tbAccessID->width(), 233);
    d.bOK->click();
  }});
  Services().bNewServiceClick();
  EXPECT_EQ(Service("My gateway").Protocol, spInternet);
  // The password went nowhere but the table.
  EXPECT_EQ(dir_->Read("SESSION.LOG").find("secret"), std::string::npos);
}

// The boxes show the digits the senders read, whatever the text's length,
// and OK changes only the positions of the boxes the user changed.
TEST_F(ServicesTabTest, CapabilityDigitsOfAnyLengthOpenAsTheyAreAndOnlyChangedBoxesChangeThem) {
  // Each case writes a capability text into Infobiiip's record, opens it for editing, types a new
  // password and optionally clicks one box.
  struct Case {
    const char* stored;
    QCheckBox* TfSMSDetails::*toggled;  // null: only the password is changed
    const char* expected;
  } cases[] = {
      {"00000010", nullptr, "00000010"},  // eight digits as the README writes them
      {"1111", nullptr, "1111"},
      {"0000001000", nullptr, "0000001000"},
      {"0100000111", nullptr, "0100000111"},  // positions 9 and 10 are no box's
      {"00000010", &TfSMSDetails::cbFlash, "10000010"},
      {"1", &TfSMSDetails::cbSenderID, "1000001"},
      {"010000011101", nullptr, "010000011101"},  // longer than ten: kept whole
      {"000000100011", &TfSMSDetails::cbFlash, "100000100011"},
  };
  Windows();
  TfSMSDetails& d = Dialog();
  for (const Case& c : cases) {
    TPagerService t = Service("(Internet) Infobiiip");
    t.Capability = c.stored;
    t.AccessID = "user";
    t.AccessPassword.clear();
    ASSERT_EQ(DBUpdateRecord(fDB->DBPagerService, t.ServiceName, t), DBResult::Done);
    Windows().Refill();
    Select({1});
    WhileModal({[&] {
      const std::string stored = c.stored;
      EXPECT_EQ(d.cbFlash->isChecked(), stored[0] == '1') << c.stored;
      // A text shorter than seven digits has no seventh digit, and the box then opens unchecked.
      EXPECT_EQ(d.cbSenderID->isChecked(), stored.size() > 6 && stored[6] == '1') << c.stored;
      d.tbPassword->setFocus();
      QTest::keyClicks(d.tbPassword, "new");
      if (c.toggled) QTest::mouseClick(d.*c.toggled, Qt::LeftButton);
      QTest::mouseClick(d.bOK, Qt::LeftButton);
    }, [&] {
      // If OK was refused, this step closes the dialog so the test does not block. The empty box
      // list below then reports the refusal.
      if (d.isVisible()) d.reject();
    }});
    QTest::mouseClick(Services().bEditService, Qt::LeftButton);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(Service(t.ServiceName).Capability, c.expected) << c.stored;
    EXPECT_EQ(Service(t.ServiceName).AccessPassword, "new") << c.stored;
  }
}

// A gateway made with New joins the Settings tab's choices at once; the
// dialog says before OK what it still lacks to send and where that goes;
// its address and its own acceptance are stored from the dialog.
TEST_F(ServicesTabTest, ANewGatewayJoinsTheCentralChoicesAndIsToldWhatItLacks) {
  Windows();
  Config().FormActivate();
  const auto choices = [&] {
    std::vector<std::string> items;
    for (int i = 0; i < Settings().cbSMSCentral->count(); ++i)
      items.push_back(QStringToAnsi(Settings().cbSMSCentral->itemText(i)));
    return items;
  };
  TfSMSDetails& d = Dialog();
  std::string noteBefore, noteWithAddress;
  WhileModal({[&] {
    QTest::keyClicks(d.tbName, "My Kannel");
    QTest::keyClicks(d.tbAccessID, "tester");
    // The click lands 8 pixels from the radio button's left edge, at half its height.
    QTest::mouseClick(d.rbInternet, Qt::LeftButton, {}, QPoint(8, d.rbInternet->height() / 2));
    EXPECT_FALSE(d.lGatewayNote->isHidden());
    noteBefore = QStringToAnsi(d.lGatewayNote->text());
    QTest::keyClicks(d.tbParameter1, "http://127.0.0.1:13013");
    noteWithAddress = QStringToAnsi(d.lGatewayNote->text());
    // The gateway note is read twice. Before the address is typed, it names the address and
    // Parameter2/Parameter3 as missing. Once the address is in, only the Parameter3 part remains.
    QTest::keyClicks(d.tbAcceptedReply, "0:|3:");
    QTest::mouseClick(d.bOK, Qt::LeftButton);
  }, [&] {
    if (d.isVisible()) d.reject();
  }});
  QTest::mouseClick(Services().bNewService, Qt::LeftButton);
  EXPECT_NE(noteBefore.find("its address"), std::string::npos) << noteBefore;
  EXPECT_NE(noteBefore.find("Parameter2 and Parameter3 of its record in Services.DB"), std::string::npos) << noteBefore;
  EXPECT_EQ(noteWithAddress.find("its address"), std::string::npos) << noteWithAddress;
  EXPECT_NE(noteWithAddress.find("Parameter3"), std::string::npos) << noteWithAddress;
  const TPagerService s = Service("My Kannel");
  EXPECT_EQ(s.Parameter1, "http://127.0.0.1:13013");
  EXPECT_EQ(s.AcceptedReply, "0:|3:");
  EXPECT_EQ(s.Protocol, spInternet);
  const auto items = choices();
  EXPECT_NE(std::find(items.begin(), items.end(), "My Kannel"), items.end());
  // Adding a gateway adds a choice to the Settings combo but leaves the configured centre and the
  // combo's current item on the KZQ Software gateway.
  EXPECT_EQ(SystemConfig.SMSCentral, "(Internet) KZQ Software");  // the configured one stays
  EXPECT_EQ(QStringToAnsi(Settings().cbSMSCentral->currentText()), "(Internet) KZQ Software");
}

TEST_F(ServicesTabTest, DeletingSeveralAfterOneConfirmation) {
  Windows();
  // Rows 1 to 3 are Infobiiip, KZQ Software and the TAP centre. The first attempt is answered
  // Cancel and deletes nothing.
  Select({1, 2, 3});
  ui_.boxAnswers = {platform::kIdCancel};
  Services().bDeleteServiceClick();
  EXPECT_EQ(fDB->DBPagerService.GetRecordList().size(), 5u);
  ui_.boxAnswers = {platform::kIdOk};
  Services().bDeleteServiceClick();
  EXPECT_EQ(BoxTexts().back(), "Do you really want to delete the selected entries?");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"(Internet) Clickatell", "Example SMS centre (UCP)"}));
  EXPECT_EQ(fDB->DBPagerService.GetRecordList(),
            (std::vector<std::string>{"(Internet) Clickatell", "Example SMS centre (UCP)"}));
  // After deleting, the first remaining row becomes current and the status panel counts what is
  // left.
  EXPECT_EQ(RowKey(Services().lvPagerServices->currentItem()), "(Internet) Clickatell");
  EXPECT_EQ(QStringToAnsi(Services().sbPanel->text()), "2 entries");
  // One row: its name in the question. Without a selection: a beep.
  Select({1});
  ui_.boxAnswers = {platform::kIdOk};
  Services().bDeleteServiceClick();
  EXPECT_EQ(BoxTexts().back(), "Do you really want to delete [Example SMS centre (UCP)]");
  Services().lvPagerServices->clearSelection();
  Services().bDeleteServiceClick();
  Services().bEditServiceClick();
  // With nothing selected, Delete and Edit each only beep. These are the last two recorded calls.
  EXPECT_EQ(ui_.calls.back().kind, "beep");
  EXPECT_EQ(ui_.calls[ui_.calls.size() - 2].kind, "beep");
}

// With a modem link, renaming the configured centre carries the new name into the system config
// and the Settings combo. Deleting it falls back to the first dial-up centre in sorted order.
// "Example pager centre (TAP)" sorts before "Example SMS centre (UCP)" when case is ignored.
TEST_F(ServicesTabTest, RenamingOrDeletingTheConfiguredCentreLeavesAValidChoice) {
  SystemConfig.LinkType = ltModem;
  SystemConfig.SMSCentral = "Example SMS centre (UCP)";
  Windows();
  Config().FormActivate();
  Select({4});
  TfSMSDetails& d = Dialog();
  WhileModal({[&] {
    d.tbName->setText("Renamed centre");
    d.bOK->click();
  }});
  Services().bEditServiceClick();
  EXPECT_EQ(SystemConfig.SMSCentral, "Renamed centre");
  EXPECT_FALSE(DBKeyExists(fDB->DBPagerService, "Example SMS centre (UCP)"));
  EXPECT_EQ(QStringToAnsi(Settings().cbSMSCentral->currentText()), "Renamed centre");
  // Deleted: the link's default, the first dial-up centre, with a log line.
  QTreeWidget* list = Services().lvPagerServices;
  list->clearSelection();
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (RowKey(list->topLevelItem(i)) == "Renamed centre") list->topLevelItem(i)->setSelected(true);
  ui_.boxAnswers = {platform::kIdOk};
  Services().bDeleteServiceClick();
  EXPECT_EQ(SystemConfig.SMSCentral, "Example pager centre (TAP)");
  // The fallback is logged as old name, "=>", new name.
  EXPECT_NE(dir_->Read("SESSION.LOG").find("Renamed centre => Example pager centre (TAP)"), std::string::npos);
  Config().close();
  // Closing the configuration window writes the replacement to the stored config.
  EXPECT_EQ(StoredConfig().SMSCentral, "Example pager centre (TAP)");
}

TEST_F(ServicesTabTest, EditingOnlyAGatewaysCommentKeepsItsLongAddress) {
  // 37 characters of scheme, host, port and slash, plus 63 letters, plus the 15-character
  // "/api/v2/gateway" make 115. The test shows the dialog keeps and stores all 115 characters.
  const std::string address = "https://sms-gateway.example.org:8443/" + std::string(63, 'a') + "/api/v2/gateway";
  ASSERT_EQ(address.size(), 115u);
  TPagerService gateway = Service("(Internet) Infobiiip");
  gateway.Parameter1 = address;
  gateway.AccessID = "user";
  // Infobiiip's record requests no API_ID, so the value is set directly in the record and must
  // survive an edit that cannot show it.
  gateway.API_ID = "kept";  // no box for it shows with this gateway
  ASSERT_EQ(DBUpdateRecord(fDB->DBPagerService, gateway.ServiceName, gateway), DBResult::Done);
  Windows().Refill();
  TfSMSDetails& d = Dialog();
  Select({1});
  WhileModal({[&] {
    EXPECT_FALSE(d.tbParameter1->isHidden());
    EXPECT_EQ(QStringToAnsi(d.tbParameter1->text()), address);  // the box holds the whole field
    d.tbComment->setFocus();
    QTest::keyClicks(d.tbComment, "edited");
    QTest::mouseClick(d.bOK, Qt::LeftButton);
  }, [&] {
    if (d.isVisible()) d.reject();  // refused: the boxes say why
  }});
  QTest::mouseClick(Services().bEditService, Qt::LeftButton);
  const TPagerService after = Service("(Internet) Infobiiip");
  // gtest streams the message only when the expectation fails, so BoxTexts()[0] is reached only
  // when there is at least one box.
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts()[0];
  // Only the first six characters are compared, so any comment text that followed the typed word
  // does not matter.
  EXPECT_EQ(after.Comment.substr(0, 6), "edited");
  EXPECT_EQ(after.Parameter1, address);
  EXPECT_EQ(after.API_ID, "kept");
  EXPECT_EQ(after.Parameter2, gateway.Parameter2);
}

TEST_F(ServicesTabTest, ARenameThatChangesOnlyTheLetterCaseIsStored) {
  Windows();
  TfSMSDetails& d = Dialog();
  Select({4});
  // Both the selection and the current item are set to row 4, and the assertion confirms that row
  // is the UCP centre before the edit.
  Services().lvPagerServices->setCurrentItem(Services().lvPagerServices->topLevelItem(4));
  ASSERT_EQ(RowKey(Services().lvPagerServices->currentItem()), "Example SMS centre (UCP)");
  WhileModal({[&] {
    d.tbName->selectAll();
    QTest::keyClicks(d.tbName, "EXAMPLE SMS CENTRE (UCP)");
    QTest::mouseClick(d.bOK, Qt::LeftButton);
  }, [&] {
    if (d.isVisible()) d.reject();
  }});
  QTest::mouseClick(Services().bEditService, Qt::LeftButton);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(RowKey(Services().lvPagerServices->currentItem()), "EXAMPLE SMS CENTRE (UCP)");
  const std::vector<std::string> keys = fDB->DBPagerService.GetRecordList();
  EXPECT_NE(std::find(keys.begin(), keys.end(), "EXAMPLE SMS CENTRE (UCP)"), keys.end());
  // The record is stored under the new key and the old-case key is gone, so a case-only rename is
  // a real rename, not a duplicate.
  EXPECT_EQ(std::find(keys.begin(), keys.end(), "Example SMS centre (UCP)"), keys.end());
  EXPECT_EQ(Service("EXAMPLE SMS CENTRE (UCP)").Parameter1, "9600,N,8,1");
}

}  // namespace
