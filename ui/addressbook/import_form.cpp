/*
 * Builds the modal import/export choice dialog and turns the checked radio into an address-book
 * operation code. Execute first enables or disables the four phone choices from the configured
 * mobile port, then runs the dialog. The caller reads ImportExportChoice afterwards. The dialog
 * object is kept between uses, so the checked radio carries over, starting with Export to CSV
 * file.
 */
#include "ui/addressbook/import_form.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "common/globals.h"
#include "storage/records.h"
#include "ui/addressbook/address_book_logic.h"
#include "ui/config/settings_logic.h"
#include "ui/controls/form_translator.h"
#include "ui/help/help_topics.h"
#include "ui/program_data.h"

TImportForm::TImportForm(QWidget* parent) : QDialog(parent) {
  setObjectName("ImportForm");
  setWindowTitle("Import/Export");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  auto radio = [this](const char* name, const char* caption) {
    auto* r = new QRadioButton(caption, this);
    r->setObjectName(name);
    return r;
  };
  // In their order on the dialog.
  rbImportME = radio("rbImportME", "Import from phone memory");
  rbExportME = radio("rbExportME", "Export to phone memory");
  rbImportSM = radio("rbImportSM", "Import from SIM card");
  rbExportSM = radio("rbExportSM", "Export to SIM card");
  rbImportCSV = radio("rbImportCSV", "Import from CSV file");
  rbExportCSV = radio("rbExportCSV", "Export to CSV file");
  rbExportCSV->setChecked(true);
  bOK = new QPushButton("&Start", this);
  bOK->setObjectName("bOK");
  bOK->setDefault(true);
  bCancel = new QPushButton("&Cancel", this);
  bCancel->setObjectName("bCancel");

  auto* layout = new QVBoxLayout(this);
  for (QRadioButton* r : {rbImportME, rbExportME, rbImportSM, rbExportSM, rbImportCSV, rbExportCSV})
    layout->addWidget(r);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bOK);
  buttons->addWidget(bCancel);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
  connect(helpKey, &QShortcut::activated, this, [] { help::OpenHelp(ProgramDataDir(), HelpTopic); });
}

void TImportForm::SetPhoneChoices(bool enabled) {
  for (QRadioButton* r : {rbImportME, rbExportME, rbImportSM, rbExportSM}) r->setEnabled(enabled);
}

bool TImportForm::Execute() {
  SetPhoneChoices(settings::PhoneChoicesEnabled(SystemConfig.MobilePort));
  return exec() == QDialog::Accepted;
}

int TImportForm::ImportExportChoice() const {
  using namespace addressbook;
  // This table's order differs from the dialog's order. The radios share one parent and are
  // auto-exclusive, so at most one is checked and the order cannot change the result.
  const std::pair<QRadioButton*, int> codes[] = {
      {rbImportME, kImportPhoneMemory}, {rbImportSM, kImportSimCard}, {rbExportME, kExportPhoneMemory},
      {rbExportSM, kExportSimCard},     {rbImportCSV, kImportFile},   {rbExportCSV, kExportFile},
  };
  for (const auto& [r, code] : codes)
    if (r->isChecked()) return r->isEnabled() ? code : kNoChoice;
  return kNoChoice;
}

void TImportForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Set on every show, so F1 opens the main topic while this dialog is up.
  HelpTopic = help::kMainTopic;
  TranslateForm(this);
}
