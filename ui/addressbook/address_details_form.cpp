/*
 * Builds and runs the modal dialog that adds or changes one address-book entry. Prepare clears the
 * fields and picks the new mode (tag_ 0) or the changed mode (tag_ 1). The OK handler reads the
 * fields into an AddressForm and runs the address checks, with a yes/no confirmation for one case.
 * Store then writes the record to the address-book database and renames the entry inside any
 * contact lists. result_ is cleared on each Prepare and set only after a successful store, so it
 * names what was stored.
 */
#include "ui/addressbook/address_details_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/system_helpers.h"
#include "common/text_helpers.h"
#include "platform/qt_text.h"
#include "platform/ui_services.h"
#include "storage/address_book.h"
#include "storage/databases.h"
#include "ui/controls/control_kinds.h"
#include "ui/controls/form_translator.h"
#include "ui/controls/input_controls.h"
#include "ui/help/help_topics.h"
#include "ui/program_data.h"

namespace {

using platform::AnsiToQString;
using platform::QStringToAnsi;

// What a refused store shows; the dialog stays open.
std::string StoreFailureText(DBResult result, const std::string& name) {
  // Maps the store outcome to its message. Any result not listed falls to the generic text with
  // the entry name and the result's own text; this includes the Error left when the store threw.
  switch (result) {
    case DBResult::KeyTaken: return GetMsgText("m012");  // another window or process took the name
    case DBResult::Full: return GetMsgText("msgAddressBookFull");
    case DBResult::BadKey: return GetMsgText("msgBadEntryName");
    default: return GetMsgText("msgCouldNotAddEntry") + " " + name + " (" + DBResultText(result) + ")";
  }
}

}  // namespace

TfAddressDetails::TfAddressDetails(QWidget* parent) : QDialog(parent) {
  setObjectName("fAddressDetails");
  setWindowTitle("Address");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  lName = new QLabel("Name:", this);
  lName->setObjectName("lName");
  lNumber = new QLabel("Number:", this);
  lNumber->setObjectName("lNumber");
  // Each edit is a TKZQEdit parented to the dialog, so Qt deletes it with the dialog.
  auto edit = [this](const char* name, int maxLength) {
    auto* box = new TKZQEdit(this);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    return box;
  };
  tbName = edit("tbName", TAddressBook::kNameSize);
  // Qt's own limit: a pasted number arrives whole and the check refuses one
  // the book cannot hold, where a limit of 20 would cut it.
  tbNumber = edit("tbNumber", 32767);
  // This hidden field keeps the name the entry had when the dialog opened. Form passes it as
  // oldName, so an update can find the stored record even after the name was edited.
  tbOldName = edit("tbOldName", TAddressBook::kNameSize);
  tbOldName->setVisible(false);
  SetTranslatedName(tbOldName, "Old name");
  lName->setBuddy(tbName);
  lNumber->setBuddy(tbNumber);
  SetTranslatedName(tbName, "Name");
  SetTranslatedName(tbNumber, "Number");
  tbName->setMinimumWidth(220);
  bOK = new QPushButton("&OK", this);
  bOK->setObjectName("bOK");
  bOK->setDefault(true);
  bCancel = new QPushButton("&Cancel", this);
  bCancel->setObjectName("bCancel");

  auto* grid = new QGridLayout(this);
  grid->addWidget(lName, 0, 0);
  grid->addWidget(tbName, 0, 1);
  grid->addWidget(lNumber, 1, 0);
  grid->addWidget(tbNumber, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bOK);
  buttons->addWidget(bCancel);
  grid->addLayout(buttons, 2, 0, 1, 2);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  connect(bOK, &QPushButton::clicked, this, &TfAddressDetails::bOKClick);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  // F1 opens whatever HelpTopic holds at that moment; FormActivate sets it to the address-book
  // topic on each show.
  auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
  connect(helpKey, &QShortcut::activated, this, [] { help::OpenHelp(ProgramDataDir(), HelpTopic); });
}

void TfAddressDetails::Prepare(const std::string& name, const std::string& number, int mode) {
  result_.clear();
  tbName->clear();
  tbNumber->clear();
  tbOldName->clear();
  // Mode 0 leaves every field empty and ignores name and number. Any other mode is handled as
  // editing and fills both visible fields and the hidden old name.
  if (mode == 0) {
    setWindowTitle(AnsiToQString(GetMsgText("m003")));
    tag_ = 0;
    return;
  }
  setWindowTitle(AnsiToQString(GetMsgText("m004")));
  tbName->setText(AnsiToQString(name));
  tbOldName->setText(AnsiToQString(name));
  tbNumber->setText(AnsiToQString(number));
  tag_ = 1;
}

void TfAddressDetails::ShowAddressDetails(const std::string& name, const std::string& number, int mode) {
  Prepare(name, number, mode);
  exec();
}

void TfAddressDetails::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TfAddressDetails::FormActivate() {
  HelpTopic = help::kAddressBookTopic;
  // The caption is the mode's ("m003"/"m004"), not the translated form name.
  const QString caption = windowTitle();
  TranslateForm(this);
  setWindowTitle(caption);
  tbName->setFocus();
}

addressbook::AddressForm TfAddressDetails::Form() const {
  addressbook::AddressForm form;
  // isNew follows tag_ alone, not whether oldName is empty.
  form.isNew = tag_ == 0;
  form.name = QStringToAnsi(tbName->text());
  form.number = QStringToAnsi(tbNumber->text());
  form.oldName = QStringToAnsi(tbOldName->text());
  return form;
}

void TfAddressDetails::bOKClick() {
  const addressbook::AddressForm form = Form();
  auto keyExists = [](const std::string& key) { return DBKeyExists(fDB->DBAddressBook, key); };
  std::string failed;
  try {
    failed = addressbook::CheckAddressForm(form, false, keyExists);
    // m066 is the one check result the user can override. After Yes, the form is checked again
    // with the second argument true, and any failure from that pass is shown as usual. Any other
    // answer leaves the dialog open.
    if (failed == "m066") {
      if (ShowMsgBoxEx(this, kAppTitle, platform::kBoxYesNo | platform::kBoxIconWarning, GetMsgText("m066"),
                       SystemConfig.Language + 1) != platform::kIdYes)
        return;
      failed = addressbook::CheckAddressForm(form, true, keyExists);
    }
  } catch (const std::exception&) {
    // A throw from either check, for example from the key lookup, becomes the unreadable-database
    // message.
    failed = "msgDatabaseUnreadable";
  }
  if (!failed.empty()) {
    ShowMsgBox(this, kAppTitle, 1, GetMsgText(failed));
    return;
  }
  std::string refusal;
  // When Store returns false with an empty refusal, the user declined the rename question, so the
  // dialog stays open without a box.
  if (!Store(form, &refusal)) {
    if (!refusal.empty()) ShowMsgBox(this, kAppTitle, 1, refusal);
    return;
  }
  accept();
}

bool TfAddressDetails::Store(const addressbook::AddressForm& form, std::string* refusal) {
  const TAddressBook record = addressbook::AddressRecord(form);
  // A renamed entry stays the member of its contact lists: ask first, naming them.
  std::vector<std::string> lists;
  // Only a changed entry whose name differs counts as a rename. A new entry, or a change of number
  // alone, skips the list lookup and the question.
  if (!form.isNew && record.Name != form.oldName) {
    lists = ContactListsNaming(form.oldName);
    if (!lists.empty() &&
        ShowMsgBoxEx(this, GetMsgText("m002"), platform::kBoxOkCancel | platform::kBoxIconWarning,
                     addressbook::RenameQuestion(lists), SystemConfig.Language + 1) != platform::kIdOk)
      return false;
  }
  // Starts at Error, so an add or update that throws (which is only logged) ends in the generic
  // failure text.
  DBResult stored = DBResult::Error;
  try {
    stored = form.isNew ? DBAddRecord(fDB->DBAddressBook, record)
                        : DBUpdateRecord(fDB->DBAddressBook, form.oldName, record);
  } catch (const std::exception& e) {
    SessionLog(0, GetMsgText("msgCouldNotAddEntry") + " " + record.Name + ": " + e.what());
  }
  if (stored != DBResult::Done) {
    *refusal = StoreFailureText(stored, record.Name);
    return false;
  }
  // The contact lists are renamed only after the record itself is stored. A failure there is
  // logged, not shown, and the store still counts as done.
  if (!lists.empty()) {
    bool written = true;
    RenameContactListMember(form.oldName, record.Name, &written);
    if (!written) SessionLog(0, GetMsgText("msgCouldNotAddEntry") + " " + addressbook::ListNames(lists));
  }
  result_ = record.Name;
  return true;
}
