#pragma once
// The setup wizard (QuickSetupForm): five screens in one fixed-size dialog
// with its own Back, Next, Finish, Cancel and Help. Finish writes the choices
// into SystemConfig (and an edited access number into the dial-up centre's
// record); the caller stores SystemConfig. Cancel writes nothing.
#include <QDialog>
#include <functional>
#include <string>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class TKZQComboBox;
class TKZQEdit;
class TKZQMemo;

class QuickSetupForm : public QDialog {
  Q_OBJECT
 public:
  explicit QuickSetupForm(QWidget* parent = nullptr);

  struct Hooks {
    std::function<void(int index)> languageChosen;  // the configuration window follows
  };
  Hooks hooks;

  // Shows the wizard modally from its first screen.
  int Run();

  void FormCreate();  // the language names
  void FormShow();    // screen 0, translated
  void FormActivate();
  void BuildScreen();
  void ResetScreen();
  void bNextClick();
  void bBackClick();
  void bCancelClick();
  void bHelpClick();
  void bFinishedClick();
  void cbLanguagesChange();
  void cbProviderChange();
  void cbINETSMSCChange();
  void bRegisterTestSMSClick();

  int WizardScreen = 0;
  bool TestCreditsRequested = false;  // for the run: the instance lives as long
  int LinkType() const;

  QFrame* pTitle;
  QLabel* lTitle;
  TKZQComboBox* cbLanguages;
  TKZQMemo* mIntro;
  QLabel* lDescription;
  QRadioButton *rb1, *rb3, *rb4;
  QLabel *lModem, *lAccess;
  TKZQComboBox *cbModemSelection, *cbProvider, *cbINETSMSC, *cbLineSelection;
  TKZQEdit* tbAccess;
  QFrame* pSenderID;
  QLabel* lSenderID;
  TKZQEdit* tbSenderID;
  QPushButton* bRegisterTestSMS;
  QFrame* pBottom;
  QLabel* lScreenCounter;
  QPushButton *bHelp, *bBack, *bNext, *bCancel, *bFinished;

 protected:
  bool event(QEvent* event) override;

 private:
  bool accessEdited_ = false;  // tbAccess typed in since it was filled
};
