#pragma once
// The send form SendSMS (caption "Send SMS"): a non-modal dialog over
// SendFormPresenter. Its controls carry the names the add-in's form has
// always had (cbRecipient, tbMessage, lChars, bSendAsFlash, SendButton,
// bClear, bClose, lSending, PictureBox). Close unloads it; while one of its
// sends still waits for the program it only hides and goes once that send
// is done.
#include <QDialog>
#include <QPointer>

#include "addin/addin_services.h"
#include "addin/send_form_presenter.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace dorvane {

class SendSMS : public QDialog {
  Q_OBJECT

 public:
  SendSMS(std::vector<RecipientEntry> entries, HandOver& handOver, QWidget* parent = nullptr);

  const SendFormPresenter& Presenter() const { return presenter_; }
  // True once Close was asked for (the form is on its way out).
  bool Closing() const { return closing_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void OnMessageChanged();
  void OnSend();
  void OnClose();
  void UpdateSendButton();

  SendFormPresenter presenter_;
  HandOver& handOver_;
  bool closing_ = false;
  QComboBox* cbRecipient_;
  QPlainTextEdit* tbMessage_;
  QLabel* lChars_;
  QCheckBox* bSendAsFlash_;
  QPushButton* sendButton_;
  QPushButton* bClear_;
  QPushButton* bClose_;
  QLabel* lSending_;
};

}  // namespace dorvane
