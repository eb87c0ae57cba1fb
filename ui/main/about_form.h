#pragma once
// The about box: the program's name and version, the maker and how to reach
// it. The maker's addresses are data (about.ini beside the program); the
// other lines are captions of the language file.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "ui/main/phone_parts.h"

// The version of the build.
std::string ProgramVersion();

class AboutForm : public QDialog {
  Q_OBJECT
 public:
  explicit AboutForm(QWidget* parent = nullptr);
  // Help topic, translation, the version and the maker's addresses.
  void FormActivate();
  void lWebSiteClick();

  QLabel *AppLabel, *VerLabel, *Label1, *Label2, *Label6, *Label5, *lEMail;
  LinkLabel* lWebSite;  // a click or a screen reader's press opens the web site
  QPushButton* bOK;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::string webSite_;
};
