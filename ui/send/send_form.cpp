#include "ui/send/send_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/system_helpers.h"
#include "common/text_helpers.h"
#include "ui/controls/control_kinds.h"
#include "ui/controls/form_translator.h"
#include "ui/controls/input_controls.h"
#include "engine/queue/command_line_request.h"
#include "engine/queue/message_lines.h"
#include "engine/queue/queue_request.h"
#include "storage/recipient_number.h"
#include "platform/qt_text.h"
#include "platform/ui_services.h"
#include "storage/databases.h"
#include "storage/service_queries.h"
#include "storage/message_store.h"
#include "ui/help/help_topics.h"
#include "ui/program_data.h"
#include "ui/send/send_logic.h"

namespace {

void Warn(QWidget* owner, const std::string& key) { ShowMsgBox(owner, kAppTitle, 1, GetMsgText(key)); }

}  // namespace

SendForm::SendForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SendForm"));
  setWindowTitle(QStringLiteral("Send to"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto label = [this](const char* name, const QString& caption) {
    auto* l = new QLabel(caption, this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  lExplain = label("lExplain", QStringLiteral("Select name or type new name/number"));
  lName = label("lName", QStringLiteral("Name:"));
  lNumber = label("lNumber", QStringLiteral("Number:"));
  lIntlPhoneNumber = label("lIntlPhoneNumber",
                           QStringLiteral("Write numbers in the international format: \"+\" and the country code, "
                                          "then the number without its leading 0 (the UK mobile number 07xxxxxxxx "
                                          "becomes +447xxxxxxxx)."));
  lIntlPhoneNumber->setWordWrap(true);
  cbRecipients = new TKZQComboBox(this);
  cbRecipients->setObjectName(QStringLiteral("cbRecipients"));
  cbRecipients->setEditable(true);
  cbRecipients->setInsertPolicy(QComboBox::NoInsert);
  SetTranslatedName(cbRecipients, QStringLiteral("Name"));
  cbRecipients->lineEdit()->setAccessibleName(QStringLiteral("Name"));
  RefuseCharactersOutsideCodePage(cbRecipients->lineEdit());
  cbRecipients->lineEdit()->installEventFilter(this);
  cbRecipients->setMinimumWidth(220);
  lName->setBuddy(cbRecipients);
  tbNumber = new TKZQEdit(this);
  tbNumber->setObjectName(QStringLiteral("tbNumber"));
  // No length limit: a pasted number arrives whole, and the check refuses
  // one the address book cannot hold rather than a cut one going out.
  SetTranslatedName(tbNumber, QStringLiteral("Number"));
  lNumber->setBuddy(tbNumber);
  tbOldNumber = new TKZQEdit(this);
  tbOldNumber->setObjectName(QStringLiteral("tbOldNumber"));
  tbOldNumber->setMaxLength(30);
  tbOldNumber->hide();
  bOK = new QPushButton(QStringLiteral("&Send"), this);
  bOK->setObjectName(QStringLiteral("bOK"));
  bOK->setDefault(true);
  bCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  bCancel->setObjectName(QStringLiteral("bCancel"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(lExplain, 0, 0, 1, 2);
  grid->addWidget(lName, 1, 0);
  grid->addWidget(cbRecipients, 1, 1);
  grid->addWidget(lNumber, 2, 0);
  grid->addWidget(tbNumber, 2, 1);
  grid->addWidget(lIntlPhoneNumber, 3, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bOK);
  buttons->addWidget(bCancel);
  grid->addLayout(buttons, 4, 0, 1, 2);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  lIntlPhoneNumber->setFixedWidth(300);

  connect(cbRecipients, &QComboBox::currentTextChanged, this, &SendForm::cbRecipientsChange);
  connect(bOK, &QPushButton::clicked, this, &SendForm::bOKClick);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
  connect(helpKey, &QShortcut::activated, this, [] { help::OpenHelp(ProgramDataDir(), HelpTopic); });
}

void SendForm::Prepare(const Composition& composition, bool internationalHint) {
  composition_ = composition;
  lIntlPhoneNumber->setVisible(internationalHint);
}

int SendForm::Execute(const Composition& composition, bool internationalHint) {
  Prepare(composition, internationalHint);
  return exec();
}

void SendForm::showEvent(QShowEvent* event) {
  FormActivate();
  QDialog::showEvent(event);
}

bool SendForm::eventFilter(QObject* watched, QEvent* event) {
  // The name the dialog chose opens selected, which the box's inline
  // completion takes for a completion to accept: Return would only accept
  // it. The name is in the field already, so Return sends at once.
  if (watched == cbRecipients->lineEdit() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) cbRecipients->lineEdit()->deselect();
  }
  return QDialog::eventFilter(watched, event);
}

void SendForm::FormActivate() {
  HelpTopic = help::kSendTopic;
  TranslateForm(this);
  // The edit inside the combo box is said with the combo box's name.
  cbRecipients->lineEdit()->setAccessibleName(cbRecipients->accessibleName());
  cbRecipients->blockSignals(true);
  cbRecipients->clear();
  for (const std::string& item : sendlogic::RecipientItems(GetContactListNames(), GetAddressBookNames()))
    cbRecipients->addItem(platform::AnsiToQString(item));
  cbRecipients->blockSignals(false);
  if (cbRecipients->count() > 0) {
    cbRecipients->setCurrentIndex(0);
    cbRecipientsChange();
  }
  cbRecipients->setFocus();
}

void SendForm::cbRecipientsChange() {
  const std::string recipient = platform::QStringToAnsi(cbRecipients->currentText());
  if (recipient.empty()) return;
  const bool list = sendlogic::IsListRecipient(recipient);
  tbNumber->setVisible(!list);
  lNumber->setVisible(!list);
  if (list) return;
  const std::string name = sendlogic::StoredName(recipient);
  TAddressBook entry;
  if (DBKeyExists(fDB->DBAddressBook, name) && DBGetRecord(fDB->DBAddressBook, name, entry) == DBResult::Done) {
    tbNumber->setText(platform::AnsiToQString(entry.Number));
    tbOldNumber->setText(platform::AnsiToQString(entry.Number));
  }
}

void SendForm::bOKClick() {
  queuedIds.clear();
  // The configured link cannot send through its centre: nothing is stored
  // or queued, and the box says why and what to change.
  if (const std::string refusal = LinkCentreRefusal(SystemConfig.LinkType, SystemConfig.SMSCentral);
      !refusal.empty()) {
    SessionLog(0, refusal);
    ShowMsgBox(this, kAppTitle, 1, refusal);
    return;
  }
  const std::string typed = platform::QStringToAnsi(cbRecipients->currentText());
  const std::string number = platform::QStringToAnsi(tbNumber->text());
  const bool list = sendlogic::IsListRecipient(typed);
  const bool listExists = list && DBKeyExists(fDB->ContactListDB, sendlogic::ListNameOf(typed));
  switch (sendlogic::CheckRecipient(typed, number, listExists)) {
    case sendlogic::Check::EmptyRecipient: Warn(this, "m005"); return;
    case sendlogic::Check::UnknownList: Warn(this, "m170"); return;
    case sendlogic::Check::EmptyNumber: Warn(this, "m006"); return;
    case sendlogic::Check::AskDoubleZero:
      if (ShowMsgBoxEx(this, kAppTitle, platform::kBoxYesNo | platform::kBoxIconWarning, GetMsgText("m066"), 0) !=
          platform::kIdYes)
        return;
      break;
    case sendlogic::Check::Ok: break;
  }
  // A new name is stored with its number, and the message is queued for the
  // name: one the address book cannot hold would leave the message unsendable.
  std::string storedNumber;
  if (!list) {
    const std::string name = sendlogic::StoredName(typed);
    if (!DBKeyExists(fDB->DBAddressBook, name) && !DBKeyAcceptable(name)) {
      Warn(this, "msgBadEntryName");
      return;
    }
    // The number every path checks: nothing is stored or queued for one it refuses.
    if (std::string reason; !AddressBookNumber(number, storedNumber, reason)) {
      ShowMsgBox(this, kAppTitle, 1, GetMsgText("msgBadRecipientNumber") + ": " + reason);
      return;
    }
  }

  // The lines first, once: a picture that cannot be read stores nothing and
  // leaves the address book as it was.
  std::vector<std::vector<std::string>> records;
  try {
    records = BuildMessageLines(CurrentMessageLineLayout(), composition_.msgType, composition_.text,
                                composition_.imageFile, composition_.operatorEntry, composition_.pictureText);
  } catch (const MessageLinesError& e) {
    SessionLog(0, e.what());
    ShowMsgBox(this, kAppTitle, 1, e.Shown());
    return;  // the dialog stays: Cancel goes back to the phone
  }

  std::vector<std::string> recipients;
  if (list) {
    recipients = GetContactListMembers(sendlogic::ListNameOf(typed));
  } else {
    hide();
    recipients.push_back(KeepAddressBook(sendlogic::StoredName(typed), storedNumber));
  }
  QueueFor(recipients, records);
  accept();
}

std::string SendForm::KeepAddressBook(const std::string& name, const std::string& number) {
  QWidget* owner = boxOwner ? boxOwner : parentWidget();
  if (DBKeyExists(fDB->DBAddressBook, name)) {
    if (tbNumber->text() == tbOldNumber->text()) return name;
    TAddressBook entry;
    DBGetRecord(fDB->DBAddressBook, name, entry);
    entry.Number = number;
    if (DBUpdateRecord(fDB->DBAddressBook, name, entry) == DBResult::Done)
      ShowMsgBox(owner, kAppTitle, 0, GetMsgText("m010") + " " + name);
    return name;  // the entry is there: the message goes to its stored number
  }
  TAddressBook entry;
  entry.Name = name;
  entry.Number = number;
  const DBResult added = DBAddRecord(fDB->DBAddressBook, entry);
  if (added == DBResult::Done) {
    ShowMsgBox(owner, kAppTitle, 0, GetMsgText("m011") + " " + name);
    return name;
  }
  // The number is known and checked: the message goes to it, and the user
  // learns that the name was not kept.
  SessionLog(0, GetMsgText("msgCouldNotAddEntry") + " " + name + "; the message goes to " + number);
  ShowMsgBox(owner, kAppTitle, 1,
             GetMsgText(added == DBResult::Full ? "msgAddressBookFull" : "msgCouldNotAddEntry") + " " +
                 GetMsgText("msgSentToNumberOnly"));
  return StoredRecipient("[SMS:" + number + "]");
}

bool SendForm::QueueFor(const std::vector<std::string>& recipients,
                        const std::vector<std::vector<std::string>>& records) {
  for (const std::string& recipient : recipients) {
    const std::string prefix = LocalTimeText("%Y%m%d%H%M%S");
    std::string last;
    for (const auto& lines : records) {
      DBResult outcome = DBResult::Done;
      const std::string id = AddMessageToDB(prefix, recipient, lines, composition_.msgType, folders::kOutbox, &outcome);
      if (id.empty()) {
        SessionLog(0, "The message for " + recipient + " was not stored: " + DBResultText(outcome));
        return false;
      }
      queuedIds.push_back(id);
      last = id;
    }
    if (observer && !last.empty()) observer->ShowMsgChangeInList(last, msQueued, folders::kOutbox, "");
  }
  return true;
}
