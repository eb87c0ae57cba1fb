#pragma once
// The status window: a small tool window, always on top, that the user
// cannot close, with one read-only line. A phone synchronisation appends a
// "*" per step (a row of 50 marks starts again from nothing with the 51st);
// other users set a status line. Every activation starts the line empty. A
// run that can stop between its commands has it offer a Cancel button below
// the line until it is hidden. The engine reaches it only through
// StatusWindow; the program makes it once.
#include <QWidget>
#include <string>

#include "engine/phone/status_window.h"

class QLineEdit;
class QPushButton;

class StatusForm : public QWidget, public StatusWindow {
Q_OBJECT
 public:
  static constexpr int kWidth = 285, kHeight = 20, kLineHeight = 21;
  static constexpr int kMostMarks = 50;
  static constexpr int kButtonHeight = 26;

  explicit StatusForm(QWidget* parent = nullptr);

  // StatusWindow: shown centred on its screen, not modal; hidden; one mark.
  void Show() override;
  void Close() override;
  void Mark() override;
  void OfferCancel() override;
  bool CancelPressed() const override { return cancelPressed_; }

  // A status line instead of marks (ANSI text).
  void SetLine(const std::string& text);
  QLineEdit* Line() const { return tbStatus; }
  QPushButton* CancelButton() const { return bCancel; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void tbStatusChange(const QString& text);
  void WithoutCancel();

  QLineEdit* tbStatus;
  QPushButton* bCancel;
  bool cancelPressed_ = false;
};
