/*
 * A modal dialog that edits one contact list. Prepare loads the members and the address-book names
 * not among them into two ContactListBox widgets, and drags or item activation move the selected
 * names between them through MoveSelected. bSaveListClick runs contactlists::CheckListForm and
 * then stores the list with SaveContactList. changed_ records any edit of the name or of the
 * membership, and filling_ keeps Prepare's own setText from counting as one. EditContactList runs
 * Prepare and the modal loop, then returns result_, which the OK and Cancel handlers set.
 */
#include "ui/contacts/contact_list_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/system_helpers.h"
#include "common/text_helpers.h"
#include "platform/qt_text.h"
#include "storage/databases.h"
#include "storage/message_store.h"
#include "ui/contacts/contact_list_box.h"
#include "ui/contacts/contact_list_logic.h"
#include "ui/controls/control_kinds.h"
#include "ui/controls/form_translator.h"
#include "ui/controls/input_controls.h"

namespace {

using platform::AnsiToQString;
using platform::QStringToAnsi;

}  // namespace

TfContactList::TfContactList(QWidget* parent) : QDialog(parent) {
  setObjectName("fContactList");
  setWindowTitle("Contact Lists");
  // The fixed-size hint, together with the SetFixedSize layout constraint below, keeps the dialog
  // at its laid-out size.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint);
  auto label = [this](const char* name, const char* caption) {
    auto* l = new QLabel(caption, this);
    l->setObjectName(name);
    return l;
  };
  lListName = label("lListName", "List Name");
  lCurrentMembers = label("lCurrentMembers", "Current Members");
  lAllContacts = label("lAllContacts", "All Contacts");
  lDragToAdd = label("lDragToAdd", "Drag to add/delete");
  lDragToAdd->setAlignment(Qt::AlignCenter);
  tbContactList = new TKZQEdit(this);
  tbContactList->setObjectName("tbContactList");
  tbContactList->setMaxLength(30);
  SetTranslatedName(tbContactList, "List Name");
  lListName->setBuddy(tbContactList);
  // Never shown: it holds the name the list had when opened, which bSaveListClick passes as
  // oldName so that a rename to the list's own name can be told from a clash with another list.
  tbOldListName = new TKZQEdit(this);
  tbOldListName->setObjectName("tbOldListName");
  tbOldListName->setMaxLength(30);
  tbOldListName->setVisible(false);
  SetTranslatedName(tbOldListName, "Old list name");
  auto box = [this](const char* name, const char* hint, const char* accessible) {
    auto* b = new ContactListBox(this);
    b->setObjectName(name);
    b->setToolTip(hint);
    SetShowHint(b, true);
    SetTranslatedName(b, accessible);
    b->setMinimumSize(170, 220);
    return b;
  };
  lbListMembers = box("lbListMembers", "Drag to other list to delete", "Current Members");
  lbAllContacts = box("lbAllContacts", "Drag to other list to add", "All Contacts");
  lCurrentMembers->setBuddy(lbListMembers);
  lAllContacts->setBuddy(lbAllContacts);
  bSaveList = new QPushButton("&OK", this);
  bSaveList->setObjectName("bSaveList");
  bSaveList->setToolTip("Save current list");
  SetShowHint(bSaveList, true);
  bSaveList->setDefault(true);
  bCancelList = new QPushButton("&Cancel", this);
  bCancelList->setObjectName("bCancelList");
  bCancelList->setToolTip("Cancel modifications made to list");
  SetShowHint(bCancelList, true);

  auto* grid = new QGridLayout(this);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(lListName);
  nameRow->addWidget(tbContactList, 1);
  grid->addLayout(nameRow, 0, 0, 1, 2);
  grid->addWidget(lCurrentMembers, 1, 0);
  grid->addWidget(lAllContacts, 1, 1);
  grid->addWidget(lbListMembers, 2, 0);
  grid->addWidget(lbAllContacts, 2, 1);
  grid->addWidget(lDragToAdd, 3, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bSaveList);
  buttons->addWidget(bCancelList);
  grid->addLayout(buttons, 4, 0, 1, 2);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  for (ContactListBox* b : {lbListMembers, lbAllContacts}) {
    b->dropped = [this, b](ContactListBox* source) {
      // AcceptedSource already refuses a drop from the box itself; the test keeps the hook from
      // moving a box's names onto itself.
      if (source != b) MoveSelected(source);
    };
    // Without a mouse: double click or Enter moves the selected names across.
    connect(b, &QListWidget::itemActivated, this, [this, b] { MoveSelected(b); });
  }
  connect(tbContactList, &QLineEdit::textChanged, this, &TfContactList::tbContactListChange);
  connect(bSaveList, &QPushButton::clicked, this, &TfContactList::bSaveListClick);
  connect(bCancelList, &QPushButton::clicked, this, &TfContactList::bCancelListClick);
}

void TfContactList::tbContactListChange() {
  // Every letter in upper case, as the code page folds it.
  const QString text = tbContactList->text();
  // The fold goes through the ANSI conversion so that it follows the code page. Example: typing
  // "a" after "FRIENDS" gives "FRIENDSa", which is rewritten to "FRIENDSA" with the cursor kept at
  // 8; the blocker stops the setText from re-entering this handler.
  const QString upper = AnsiToQString(UpperText(QStringToAnsi(text)));
  if (upper != text) {
    const int cursor = tbContactList->cursorPosition();
    const QSignalBlocker quiet(tbContactList);
    tbContactList->setText(upper);
    tbContactList->setCursorPosition(cursor);
  }
  if (!filling_) changed_ = true;
}

void TfContactList::Prepare(const std::string& name, bool isNew) {
  changed_ = false;
  result_.clear();
  editName_ = name;
  isNew_ = isNew;
  filling_ = true;
  std::vector<std::string> members;
  std::vector<std::string> addressNames;
  // If a read throws, the error is logged and the dialog opens with what was read before it:
  // members but no address names, or both boxes empty.
  try {
    if (!isNew) members = GetContactListMembers(name);
    addressNames = GetAddressBookNames();
  } catch (const std::exception& e) {
    SessionLog(0, GetMsgText("msgDatabaseUnreadable") + " " + e.what());
  }
  // A new list gets empty name boxes, and CheckListForm's new-list branch never looks at oldName.
  tbContactList->setText(isNew ? QString() : AnsiToQString(name));
  tbOldListName->setText(isNew ? QString() : AnsiToQString(name));
  contactlists::SortNames(members);
  lbListMembers->SetNames(members);
  // OfferedNames leaves out address-book names that are already members, ignoring letter case, so
  // no name appears in both boxes.
  lbAllContacts->SetNames(contactlists::OfferedNames(addressNames, members));
  filling_ = false;
  changed_ = false;
  if (isNew) tbContactList->setFocus();
}

std::string TfContactList::EditContactList(const std::string& name, bool isNew) {
  Prepare(name, isNew);
  exec();
  return result_;
}

void TfContactList::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // No help topic of its own.
  TranslateForm(this);
}

void TfContactList::MoveSelected(ContactListBox* source) {
  // source must be one of the two boxes; whichever it is not becomes the target. An empty
  // selection changes nothing and leaves changed_ as it was.
  ContactListBox* target = source == lbListMembers ? lbAllContacts : lbListMembers;
  const std::vector<std::string> moved = source->SelectedNames();
  if (moved.empty()) return;
  // MoveNames works on copies of both boxes' names, then both boxes are refilled; the target stays
  // sorted, and refilling clears both selections.
  std::vector<std::string> from = source->Names(), to = target->Names();
  contactlists::MoveNames(moved, from, to);
  source->SetNames(from);
  target->SetNames(to);
  changed_ = true;
}

void TfContactList::bSaveListClick() {
  contactlists::ListForm form;
  form.isNew = isNew_;
  form.name = QStringToAnsi(tbContactList->text());
  form.oldName = QStringToAnsi(tbOldListName->text());
  form.changed = changed_;
  form.members = lbListMembers->Names().size();
  // keyExists asks the contact-list database; an exception during the check becomes the
  // msgDatabaseUnreadable refusal and the dialog stays open.
  auto keyExists = [](const std::string& key) { return DBKeyExists(fDB->ContactListDB, key); };
  contactlists::SaveDecision decision;
  try {
    decision = contactlists::CheckListForm(form, keyExists);
  } catch (const std::exception&) {
    decision.refusal = "msgDatabaseUnreadable";
  }
  if (!decision.refusal.empty()) {
    ShowMsgBox(this, kAppTitle, 1, GetMsgText(decision.refusal));
    return;
  }
  // store is false for an unchanged existing list: nothing is written, and the dialog still
  // closes.
  if (decision.store) {
    DBResult stored = DBResult::Error;
    try {
      // An existing list passes its old name along with the new one; a new list passes an empty
      // old name.
      stored = SaveContactList(decision.name, form.isNew ? std::string() : form.oldName, lbListMembers->Names());
    } catch (const std::exception& e) {
      SessionLog(0, GetMsgText("msgCouldNotAddEntry") + " " + decision.name + ": " + e.what());
    }
    // A throw leaves stored at Error. KeyTaken shows m175 for a new list and m174 for a renamed
    // one, Full shows msgContactListsFull, and any other result names the list and DBResultText of
    // it. In each of these cases the dialog stays open.
    if (stored != DBResult::Done) {
      const std::string text = stored == DBResult::KeyTaken ? GetMsgText(form.isNew ? "m175" : "m174")
                               : stored == DBResult::Full
                                   ? GetMsgText("msgContactListsFull")
                                   : GetMsgText("msgCouldNotAddEntry") + " " + decision.name + " (" +
                                         DBResultText(stored) + ")";
      ShowMsgBox(this, kAppTitle, 1, text);
      return;
    }
  }
  // A new or changed list returns its stored name; an unchanged edit returns an empty text, so the
  // caller leaves its row as it is.
  result_ = form.isNew || changed_ ? decision.name : std::string();
  accept();
}

void TfContactList::bCancelListClick() {
  // Prepare has already cleared result_; clearing it here keeps Cancel's return empty even after
  // an earlier save attempt in the same run.
  result_.clear();
  reject();
}
