/*
 * Builds the non-modal send dialog and wires its controls to SendFormPresenter, which holds the
 * choice, the message and the flash flag. Typing updates the presenter and the character counter.
 * Send hands a copied request to HandOver, then files and reports the result. Closing hides the
 * form. Deletion is done by closeEvent, or by OnSend when a send is still waiting, as decided by
 * closing_ and the presenter's sending flag.
 */
#include "addin/send_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "addin/button_face.h"
#include "addin/hand_over.h"

namespace dorvane {

namespace {

// Sets both names and returns the widget with its own type, so creating and naming fit one
// expression.
template <class W>
W* Named(W* widget, const char* objectName, const QString& accessibleName) {
  widget->setObjectName(objectName);
  widget->setAccessibleName(accessibleName);
  return widget;
}

}  // namespace

SendSMS::SendSMS(std::vector<RecipientEntry> entries, HandOver& handOver, QWidget* parent)
    : QDialog(parent), presenter_(std::move(entries)), handOver_(handOver) {
  setObjectName("SendSMS");
  setWindowTitle("Send SMS");
  setAccessibleName("Send SMS");
  setModal(false);

  auto* picture = Named(new QLabel(this), "PictureBox", "SMS");
  picture->setPixmap(QPixmap::fromImage(ButtonFaceImage()));
  picture->setFixedSize(32, 32);
  auto* label1 = Named(new QLabel("Recipient", this), "Label1", "Recipient");
  cbRecipient_ = Named(new QComboBox(this), "cbRecipient", "Recipient");
  cbRecipient_->setMinimumContentsLength(28);
  // Each item carries its entry index as data, so the presenter's choice never depends on the
  // shown text.
  for (size_t i = 0; i < presenter_.Entries().size(); ++i)
    cbRecipient_->addItem(QString::fromStdString(presenter_.Entries()[i].Display()), static_cast<int>(i));
  if (presenter_.Selected() >= 0) cbRecipient_->setCurrentIndex(presenter_.Selected());
  label1->setBuddy(cbRecipient_);
  auto* label2 = Named(new QLabel("Message", this), "Label2", "Message");
  tbMessage_ = Named(new QPlainTextEdit(this), "tbMessage", "Message");
  // Tab moves focus instead of inserting a tab. The event filter swallows Enter, so typing cannot
  // add a line break.
  tbMessage_->setTabChangesFocus(true);
  tbMessage_->installEventFilter(this);
  tbMessage_->setFixedHeight(tbMessage_->fontMetrics().lineSpacing() * 5);
  label2->setBuddy(tbMessage_);
  lChars_ = Named(new QLabel(QString::fromStdString(presenter_.CounterText()), this), "lChars", "");
  lChars_->setAccessibleName(QString());  // a label's name is its changing text
  bSendAsFlash_ = Named(new QCheckBox("Send as Flash SMS", this), "bSendAsFlash", "Send as Flash SMS");
  sendButton_ = Named(new QPushButton("Send", this), "SendButton", "Send");
  bClear_ = Named(new QPushButton("Clear", this), "bClear", "Clear");
  bClose_ = Named(new QPushButton("Close", this), "bClose", "Close");
  lSending_ = Named(new QLabel("Sending ...", this), "lSending", "Sending ...");
  lSending_->hide();
  // No button becomes the default, so Enter pressed anywhere in the dialog clicks none of them.
  sendButton_->setAutoDefault(false);
  bClear_->setAutoDefault(false);
  bClose_->setAutoDefault(false);

  auto* grid = new QGridLayout(this);
  grid->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
  grid->addWidget(label1, 0, 1);
  grid->addWidget(cbRecipient_, 0, 2, 1, 2);
  grid->addWidget(label2, 1, 1, Qt::AlignTop);
  grid->addWidget(tbMessage_, 1, 2, 1, 2);
  grid->addWidget(lChars_, 2, 2);
  grid->addWidget(lSending_, 2, 3, Qt::AlignRight);
  grid->addWidget(bSendAsFlash_, 3, 2, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(sendButton_);
  buttons->addWidget(bClear_);
  buttons->addWidget(bClose_);
  grid->addLayout(buttons, 4, 0, 1, 4);

  // The index is mapped through the item data. A negative index, as from an emptied box, leaves
  // the choice as it is, and Select also ignores out-of-range values.
  connect(cbRecipient_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) presenter_.Select(cbRecipient_->itemData(index).toInt());
  });
  // A screen reader's Toggle of a recipient item selects it in the list
  // while the list is not shown; Qt's combo box keeps its old choice then,
  // and the message would go to that person. The item selected so becomes
  // the choice, as a click in the shown list makes it.
  connect(cbRecipient_->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected) {
            if (cbRecipient_->view()->isVisible() || selected.isEmpty()) return;
            // setCurrentIndex emits currentIndexChanged, which passes the new row on to the
            // presenter.
            const int row = selected.indexes().first().row();
            if (row != cbRecipient_->currentIndex()) cbRecipient_->setCurrentIndex(row);
          });
  connect(tbMessage_, &QPlainTextEdit::textChanged, this, &SendSMS::OnMessageChanged);
  connect(bSendAsFlash_, &QCheckBox::toggled, this, [this](bool on) { presenter_.SetFlash(on); });
  connect(sendButton_, &QPushButton::clicked, this, &SendSMS::OnSend);
  connect(bClear_, &QPushButton::clicked, this, [this] { tbMessage_->clear(); });
  connect(bClose_, &QPushButton::clicked, this, &SendSMS::OnClose);
  // Sets Send's first enabled state, since no text change has been signalled yet.
  UpdateSendButton();
}

bool SendSMS::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tbMessage_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;  // Enter adds nothing
  }
  return QDialog::eventFilter(watched, event);
}

void SendSMS::OnMessageChanged() {
  const std::string typed = tbMessage_->toPlainText().toStdString();
  presenter_.SetMessage(typed);
  // SetMessage truncates to the limit, so a difference means the text was cut. The blocker stops
  // setPlainText from re-entering this handler.
  if (presenter_.Message() != typed) {
    // Over the limit (typed or pasted): keep the first 160 characters.
    const QSignalBlocker block(tbMessage_);
    tbMessage_->setPlainText(QString::fromStdString(presenter_.Message()));
    tbMessage_->moveCursor(QTextCursor::End);
  }
  lChars_->setText(QString::fromStdString(presenter_.CounterText()));
}

void SendSMS::OnSend() {
  if (!presenter_.CanSend()) return;
  // The request is copied before the wait, so edits made while events flow do not change what is
  // sent.
  const SendFormPresenter::Request request = presenter_.MakeRequest();
  presenter_.SetSending(true);
  UpdateSendButton();
  lSending_->show();
  // Events flow while the program runs and while the box is up: the form
  // may be closed meanwhile, and then only hides until this send is done.
  const int result = handOver_.SendThroughMainProgram(request.text, request.recipient, request.flash);
  lSending_->hide();
  FileAndReport(handOver_, request, result);
  presenter_.SetSending(false);
  UpdateSendButton();
  // If the form was closed during the send, closeEvent left deletion to this point. deleteLater
  // takes effect after this handler returns.
  if (closing_) deleteLater();
}

void SendSMS::OnClose() { close(); }

void SendSMS::closeEvent(QCloseEvent* event) {
  closing_ = true;
  hide();
  // While a send still waits, deletion is left to OnSend, which uses the members again once the
  // program returns.
  if (!presenter_.Sending()) deleteLater();
  event->accept();
}

void SendSMS::UpdateSendButton() { sendButton_->setEnabled(presenter_.CanSend()); }

}  // namespace dorvane
