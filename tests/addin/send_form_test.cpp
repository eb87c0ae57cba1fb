// The send form: its presenter without widgets, the send's filing and
// report, and the dialog itself on the offscreen platform.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "addin/send_form.h"
#include "addin/send_form_presenter.h"
#include "tests/addin/addin_fixture.h"

namespace {

using dorvane::RecipientEntry;
using dorvane::SendFormPresenter;

// The second name holds " @ ", the same separator Display places between name and number.
// Splitting the shown text would therefore find the wrong number, and the tests prove the number
// comes from the entry itself.
const std::vector<RecipientEntry> kEntries = {{"Doe, John", "+44 (20) 7946 0000"}, {"A @ B", "+222"}};

// The message is cut to 160, so 170 'z' keeps 160. The counter counts characters, not bytes: "été"
// is five UTF-8 bytes but counts 3. Selecting index 7 of two entries leaves index 1 selected.
// CanSend turns false while a send runs and with no entries at all.
TEST(SendFormPresenterTest, EntriesMessageCounterAndRequest) {
  SendFormPresenter p(kEntries);
  EXPECT_EQ(p.Selected(), 0);
  EXPECT_EQ(p.CounterText(), "0 character(s)");
  p.SetMessage("hello");
  EXPECT_EQ(p.CounterText(), "5 character(s)");
  p.SetMessage(std::string(170, 'z'));
  EXPECT_EQ(p.Message(), std::string(160, 'z'));
  EXPECT_EQ(p.CounterText(), "160 character(s)");
  p.SetMessage("\xC3\xA9t\xC3\xA9");  // été
  EXPECT_EQ(p.CounterText(), "3 character(s)");

  // A name holding " @ " still sends to its own number: the number is kept with the entry.
  p.Select(1);
  p.SetFlash(true);
  // The recipient is the selected entry's number wrapped as [SMS:number], and the name is the
  // entry's own name.
  const auto r = p.MakeRequest();
  EXPECT_EQ(r.recipient, "[SMS:+222]");
  EXPECT_EQ(r.name, "A @ B");
  EXPECT_EQ(r.text, "\xC3\xA9t\xC3\xA9");
  EXPECT_TRUE(r.flash);
  p.Select(7);  // out of range: stays
  EXPECT_EQ(p.Selected(), 1);
  p.Clear();
  EXPECT_EQ(p.CounterText(), "0 character(s)");

  EXPECT_TRUE(p.CanSend());
  p.SetSending(true);
  EXPECT_FALSE(p.CanSend());
  EXPECT_FALSE(SendFormPresenter({}).CanSend());  // no contact with a mobile number
}

// SendFromForm maps the program's result to the subject: 0 gives sent, 255 and -1 give failed, and
// 4 gives pending. That subject is filed, logged and shown in one box even when the copy fails. In
// that case the copy's failure line comes first in the log.
TEST(SendFormPresenterTest, TheSubjectIsFiledLoggedAndShownWhateverTheCopyDoes) {
  struct Case {
    const char* name;
    int result;
    bool failCopies;
    std::string subject;
    std::vector<std::string> logs;
  } cases[] = {
      {"sent", 0, false, "@SMS@ sent", {"@SMS@ sent"}},
      {"failed", 255, false, "@SMS@ failed", {"@SMS@ failed"}},
      {"refused", -1, false, "@SMS@ failed", {"@SMS@ failed"}},
      {"still queued for the program that sends", 4, false, "@SMS@ pending", {"@SMS@ pending"}},
      {"sent, copy refused", 0, true, "@SMS@ sent",
       {"Sent Items copy failed : the store refused the item", "@SMS@ sent"}},
  };
  for (const auto& c : cases) {
    addintest::RecordingHandOver handOver;
    handOver.sendResult = c.result;
    handOver.failCopies = c.failCopies;
    SendFormPresenter p(kEntries);
    p.SetMessage("hi there");
    EXPECT_EQ(dorvane::SendFromForm(handOver, p.MakeRequest()), c.subject) << c.name;
    ASSERT_EQ(handOver.sends.size(), 1u);
    EXPECT_EQ(handOver.sends[0].recipient, "[SMS:+44 (20) 7946 0000]");
    EXPECT_EQ(handOver.logs, c.logs) << c.name;
    // Exactly one box per send, and it holds the subject.
    EXPECT_EQ(handOver.boxes, std::vector<std::string>{c.subject}) << c.name;
    if (!c.failCopies) {
      ASSERT_EQ(handOver.copies.size(), 1u) << c.name;
      EXPECT_EQ(handOver.copies[0].to, "Doe, John");
      EXPECT_EQ(handOver.copies[0].subject, c.subject);
      EXPECT_EQ(handOver.copies[0].body, "hi there");
    }
  }
}

class SendFormTest : public ::testing::Test {
 protected:
  // Finds a child by object name. A missing one is recorded as a test failure but returned as
  // null, so the caller decides whether to go on.
  template <class W>
  W* Child(QWidget& form, const char* name) {
    W* w = form.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  addintest::RecordingHandOver handOver_;
};

// Each control needs a non-empty accessible name. lChars has none set, so its changing text serves
// as its name. The "Sending ..." label starts hidden. A screenshot is saved only when
// VELMIRA_SCREENSHOT_DIR is set.
TEST_F(SendFormTest, EveryControlIsNamedAndReachable) {
  dorvane::SendSMS form(kEntries, handOver_);
  form.show();
  EXPECT_EQ(form.objectName(), "SendSMS");
  EXPECT_EQ(form.windowTitle(), "Send SMS");
  EXPECT_FALSE(form.isModal());
  struct Control {
    const char* name;
    const char* accessible;
  } controls[] = {
      {"Label1", "Recipient"}, {"cbRecipient", "Recipient"}, {"Label2", "Message"},
      {"tbMessage", "Message"}, {"lChars", "0 character(s)"}, {"bSendAsFlash", "Send as Flash SMS"},
      {"SendButton", "Send"}, {"bClear", "Clear"}, {"bClose", "Close"},
      {"lSending", "Sending ..."}, {"PictureBox", "SMS"},
  };
  for (const auto& c : controls) {
    QWidget* w = Child<QWidget>(form, c.name);
    // Skipping a missing child lets the loop report every missing control instead of stopping at
    // the first.
    if (!w) continue;
    // The name given, or for the counter its changing text.
    EXPECT_EQ(w->accessibleName().toStdString(), std::string(c.name) == "lChars" ? "" : c.accessible) << c.name;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(a, nullptr) << c.name;
    EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << c.name;
  }
  EXPECT_FALSE(Child<QLabel>(form, "lSending")->isVisible());
  auto* combo = Child<QComboBox>(form, "cbRecipient");
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0).toStdString(), "Doe, John @ +44 (20) 7946 0000");
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(Child<QLabel>(form, "PictureBox")->pixmap().size(), QSize(32, 32));
  EXPECT_EQ(Child<QLabel>(form, "Label1")->text(), "Recipient");
  EXPECT_EQ(Child<QLabel>(form, "lChars")->text(), "0 character(s)");
  QImage shot = form.grab().toImage();
  if (const char* out = std::getenv("VELMIRA_SCREENSHOT_DIR")) shot.save(QString(out) + "/send_sms.png");
}

// Return and Enter both add nothing to the message. Text set directly is cut to 160 in the widget
// too, and Clear empties the text and resets the counter.
TEST_F(SendFormTest, EnterAddsNothingAndTheCounterFollowsTheText) {
  dorvane::SendSMS form(kEntries, handOver_);
  form.show();
  auto* message = Child<QPlainTextEdit>(form, "tbMessage");
  auto* chars = Child<QLabel>(form, "lChars");
  message->setFocus();
  QTest::keyClicks(message, "ab");
  QTest::keyClick(message, Qt::Key_Return);
  QTest::keyClick(message, Qt::Key_Enter);
  QTest::keyClicks(message, "c");
  EXPECT_EQ(message->toPlainText(), "abc");
  EXPECT_EQ(chars->text(), "3 character(s)");
  message->setPlainText(QString(170, 'q'));
  EXPECT_EQ(message->toPlainText().size(), 160);
  EXPECT_EQ(chars->text(), "160 character(s)");
  QTest::mouseClick(Child<QPushButton>(form, "bClear"), Qt::LeftButton);
  EXPECT_EQ(message->toPlainText(), "");
  EXPECT_EQ(chars->text(), "0 character(s)");
}

TEST_F(SendFormTest, SendShowsSendingWhileTheProgramRunsAndTheFormStaysForMore) {
  dorvane::SendSMS form(kEntries, handOver_);
  form.show();
  auto* sending = Child<QLabel>(form, "lSending");
  auto* send = Child<QPushButton>(form, "SendButton");
  Child<QComboBox>(form, "cbRecipient")->setCurrentIndex(1);
  Child<QCheckBox>(form, "bSendAsFlash")->setChecked(true);
  Child<QPlainTextEdit>(form, "tbMessage")->setPlainText("see you");
  bool sendingShown = false, sendDisabled = false;
  // Runs inside the hand-over while the send is in progress. It captures what the form shows at
  // that moment, which the checks after the click compare with the state once the send returns.
  handOver_.duringSend = [&] {
    sendingShown = sending->isVisible();
    sendDisabled = !send->isEnabled();
  };
  QTest::mouseClick(send, Qt::LeftButton);
  EXPECT_TRUE(sendingShown);
  EXPECT_TRUE(sendDisabled);
  // After the send returns, the label is hidden again and Send is enabled. The form stays open
  // with its text kept.
  EXPECT_FALSE(sending->isVisible());
  EXPECT_TRUE(send->isEnabled());
  ASSERT_EQ(handOver_.sends.size(), 1u);
  EXPECT_EQ(handOver_.sends[0].recipient, "[SMS:+222]");
  EXPECT_EQ(handOver_.sends[0].message, "see you");
  EXPECT_TRUE(handOver_.sends[0].flash);
  EXPECT_EQ(handOver_.boxes, std::vector<std::string>{"@SMS@ sent"});
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Child<QPlainTextEdit>(form, "tbMessage")->toPlainText(), "see you");
}

// A screen reader picks a recipient by the Toggle its item offers: the
// form's choice follows, and the message goes to that person.
TEST_F(SendFormTest, ARecipientToggledByAScreenReaderIsTheOneSentTo) {
  dorvane::SendSMS form(kEntries, handOver_);
  form.show();
  auto* combo = Child<QComboBox>(form, "cbRecipient");
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(combo);
  ASSERT_NE(box, nullptr);
  // The combo's first accessible child is its popup list. Its items are named by their display
  // text, name and number joined.
  QAccessibleInterface* list = box->child(0);
  ASSERT_NE(list, nullptr);
  QAccessibleInterface* item = nullptr;
  for (int i = 0; i < list->childCount() && !item; ++i)
    if (list->child(i)->text(QAccessible::Name) == "A @ B @ +222") item = list->child(i);
  ASSERT_NE(item, nullptr);
  ASSERT_NE(item->actionInterface(), nullptr);
  ASSERT_TRUE(item->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
  // Toggling the item is enough to change the combo's current index, and the later send uses that
  // choice.
  item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(box->text(QAccessible::Value), "A @ B @ +222");
  Child<QPlainTextEdit>(form, "tbMessage")->setPlainText("see you");
  QTest::mouseClick(Child<QPushButton>(form, "SendButton"), Qt::LeftButton);
  ASSERT_EQ(handOver_.sends.size(), 1u);
  EXPECT_EQ(handOver_.sends[0].recipient, "[SMS:+222]");
  ASSERT_EQ(handOver_.copies.size(), 1u);
  EXPECT_EQ(handOver_.copies[0].to, "A @ B");
}

TEST_F(SendFormTest, WithNoContactSendIsDisabled) {
  // With no entries, Send starts disabled and the combo is empty.
  dorvane::SendSMS form({}, handOver_);
  form.show();
  EXPECT_FALSE(Child<QPushButton>(form, "SendButton")->isEnabled());
  EXPECT_EQ(Child<QComboBox>(form, "cbRecipient")->count(), 0);
}

TEST_F(SendFormTest, ClosedDuringASendTheFormGoesOnlyAfterIt) {
  // The QPointer turns null once the form is deleted, which shows when its deletion really
  // happens.
  QPointer<dorvane::SendSMS> form = new dorvane::SendSMS(kEntries, handOver_);
  form->show();
  Child<QPlainTextEdit>(*form, "tbMessage")->setPlainText("bye");
  handOver_.duringSend = [&] {
    QTest::mouseClick(form->findChild<QPushButton*>("bClose"), Qt::LeftButton);
    // Flushing deferred deletes while the send runs must not destroy the form, though Close has
    // already hidden it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form.isNull());  // still there while its send runs
    EXPECT_FALSE(form->isVisible());
  };
  QTest::mouseClick(form->findChild<QPushButton*>("SendButton"), Qt::LeftButton);
  EXPECT_EQ(handOver_.boxes, std::vector<std::string>{"@SMS@ sent"});
  // Once the send has returned, the same flush deletes the form.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
}

}  // namespace
