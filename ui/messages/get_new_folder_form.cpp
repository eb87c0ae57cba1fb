/*
 * Shows a modal name box for a folder. Prepare stores the tree, the parent key and the key tail;
 * exec then shows the dialog, and bOKClick accepts only a name that FolderNameProblem lets
 * through. Without Prepare, the checks run against an empty tree and an empty parent key.
 */
#include "ui/messages/get_new_folder_form.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "common/globals.h"
#include "common/language.h"
#include "platform/qt_text.h"
#include "platform/ui_services.h"
#include "storage/records.h"
#include "ui/controls/control_kinds.h"
#include "ui/controls/form_translator.h"
#include "ui/controls/input_controls.h"
#include "ui/help/help_topics.h"
#include "ui/program_data.h"

TfGetNewFolder::TfGetNewFolder(QWidget* parent) : QDialog(parent) {
  setObjectName("fGetNewFolder");
  setWindowTitle("Folder name");
  setAccessibleName("Folder name");
  setModal(true);
  tbFolderName = new TKZQEdit(this);
  tbFolderName->setObjectName("tbFolderName");
  SetTranslatedName(tbFolderName, "Folder name");
  bOK = new QPushButton("&OK", this);
  bOK->setObjectName("bOK");
  bOK->setDefault(true);
  bCancel = new QPushButton("&Cancel", this);
  bCancel->setObjectName("bCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bOK);
  buttons->addWidget(bCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tbFolderName);
  layout->addLayout(buttons);
  resize(260, 90);
  connect(bOK, &QPushButton::clicked, this, &TfGetNewFolder::bOKClick);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
  // The lambda reads HelpTopic when the key is pressed, so it opens the topic FormActivate set.
  connect(helpKey, &QShortcut::activated, this, [] { help::OpenHelp(ProgramDataDir(), HelpTopic); });
}

void TfGetNewFolder::Prepare(const std::vector<FolderNode>& nodes, const std::string& parentKey, size_t keyTail) {
  nodes_ = nodes;
  parentKey_ = parentKey;
  keyTail_ = keyTail;
}

// The box's text is converted to the code page that the tree and the message keys hold.
std::string TfGetNewFolder::Name() const { return platform::QStringToAnsi(tbFolderName->text()); }

void TfGetNewFolder::showEvent(QShowEvent* event) {
  FormActivate();
  QDialog::showEvent(event);
}

void TfGetNewFolder::FormActivate() {
  HelpTopic = help::kMainTopic;
  TranslateForm(this);
  // Each show focuses the box and selects its text, so typing replaces the name left from the last
  // use.
  tbFolderName->setFocus();
  tbFolderName->selectAll();
}

void TfGetNewFolder::bOKClick() {
  const std::string problem = FolderNameProblem(nodes_, parentKey_, Name(), keyTail_);
  // A refused name leaves the dialog open: the box shows the translated text of the problem key,
  // and no accept() is made.
  if (problem.empty()) {
    accept();
    return;
  }
  platform::Ui().MessageBox(this, GetMsgText("msgError"), GetMsgText(problem),
                            platform::kBoxOk | platform::kBoxIconError, SystemConfig.Language + 1);
}
