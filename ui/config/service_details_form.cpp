/*
 * Shows the dialog for one record of the pager-service table. The constructor places every widget
 * at fixed coordinates. Prepare clears the boxes for a new record, or loads them from the stored
 * record. Each protocol radio calls ApplyLayout, which relabels, shows or hides rows according to
 * services::LayoutForProtocol and refreshes the gateway note. On OK, Form gathers the boxes into a
 * services::ServiceForm, which the logic functions check and copy into a record. The capability
 * text and Parameter3 read from the record are kept in members, so that saving keeps positions and
 * fields the dialog cannot edit. result_ stays empty until a save succeeds.
 */
#include "ui/config/service_details_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/system_helpers.h"
#include "platform/qt_text.h"
#include "storage/databases.h"
#include "storage/service_queries.h"
#include "ui/controls/control_kinds.h"
#include "ui/controls/form_translator.h"
#include "ui/controls/input_controls.h"
#include "ui/controls/window_accessibility.h"
#include "ui/help/help_topics.h"

namespace {

using platform::AnsiToQString;
using platform::QStringToAnsi;

// The labels' column takes the longest caption of both languages ("Zugangspasswort").
constexpr int kLabelX = 4, kLabelWidth = 120, kBoxX = 130, kWideBox = 233, kRowHeight = 22;
// The capability boxes: the second column's captions are the longer ones ("Absenderkennung").
constexpr int kCheckColumnOffset = 96, kCheckWidths[] = {92, kWideBox + 8 - kCheckColumnOffset};

// A right-aligned caption in the label column, one row high at height y.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, int y) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setGeometry(kLabelX, y, kLabelWidth, kRowHeight);
  return label;
}

// maxLength limits the characters typed; the box starts at the box column.
TKZQEdit* MakeEdit(QWidget* parent, const char* name, int maxLength, int y, int width) {
  auto* edit = new TKZQEdit(parent);
  edit->setObjectName(name);
  edit->setMaxLength(maxLength);
  edit->setGeometry(kBoxX, y, width, kRowHeight);
  return edit;
}

}  // namespace

TfSMSDetails::TfSMSDetails(QWidget* parent) : QDialog(parent) {
  // A screen reader's Toggle of a protocol runs its click handler.
  InstallAccessibility();
  setObjectName("fSMSDetails");
  setWindowTitle("SMS central");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint |
                 Qt::WindowStaysOnTopHint);
  // 130 + 233 + 12 gives a width of 375 pixels. The height of 500 reaches past the buttons, whose
  // bottom edge is at 464 + 26 = 490.
  setFixedSize(kBoxX + kWideBox + 12, 500);

  lName = MakeLabel(this, "lName", "Name", 12);
  tbName = MakeEdit(this, "tbName", TPagerService::kNameSize, 12, kWideBox);
  lAccessID = MakeLabel(this, "lAccessID", "Dial-in number", 40);
  tbAccessID = MakeEdit(this, "tbAccessID", TPagerService::kAccessSize, 40, kWideBox);
  lAPI_ID = new QLabel("API_ID", this);
  lAPI_ID->setObjectName("lAPI_ID");
  lAPI_ID->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The label shares the access ID row: it sits at x 214, just right of an access ID box narrowed
  // to 80 pixels (130 to 210).
  lAPI_ID->setGeometry(kBoxX + 84, 40, 56, kRowHeight);
  tbAPI_ID = MakeEdit(this, "tbAPI_ID", TPagerService::kAccessSize, 40, 0);
  // The box starts at 130 + 144 = 274 and is 233 - 144 = 89 wide, so it ends at 363, the right
  // edge of the wide boxes.
  tbAPI_ID->setGeometry(kBoxX + 144, 40, kWideBox - 144, kRowHeight);
  lAccessPW = MakeLabel(this, "lAccessPW", "Access Password", 68);
  tbPassword = MakeEdit(this, "tbPassword", TPagerService::kAccessSize, 68, kWideBox);
  tbPassword->setEchoMode(QLineEdit::Password);
  lParameter1 = MakeLabel(this, "lParameter1", "Port settings", 96);
  // As long as the field: a box shorter than its field would cut what it shows.
  tbParameter1 = MakeEdit(this, "tbParameter1", TPagerService::kParameterSize, 96, kWideBox);
  lAcceptedReply = MakeLabel(this, "lAcceptedReply", "Accepted Reply", 124);
  tbAcceptedReply = MakeEdit(this, "tbAcceptedReply", TPagerService::kParameterSize, 124, kWideBox);
  // The note depends on the gateway address as typed, so each edit refreshes it.
  connect(tbParameter1, &QLineEdit::textChanged, this, [this] { ShowGatewayNote(); });

  lProtocol = MakeLabel(this, "lProtocol", "Protocol", 154);
  rbInternet = new QRadioButton("Internet", this);
  rbXIO = new QRadioButton("Dial-up (XIO/TAP)", this);
  rbUCP = new QRadioButton("Dial-up (UCP)", this);
  // The three radios stack at y 154, 176 and 198.
  int y = 154;
  for (auto [radio, name] : {std::pair{rbInternet, "rbInternet"}, {rbXIO, "rbXIO"}, {rbUCP, "rbUCP"}}) {
    radio->setObjectName(name);
    radio->setGeometry(kBoxX, y, kWideBox, kRowHeight);
    y += kRowHeight;
  }
  connect(rbInternet, &QRadioButton::clicked, this, &TfSMSDetails::rbInternetClick);
  connect(rbXIO, &QRadioButton::clicked, this, &TfSMSDetails::rbXIOClick);
  connect(rbUCP, &QRadioButton::clicked, this, &TfSMSDetails::rbUCPClick);

  lSupports = MakeLabel(this, "lSupports", "Supports", 226);
  const std::pair<QCheckBox**, std::pair<const char*, const char*>> boxes[] = {
      {&cbFlash, {"cbFlash", "Flash"}},
      {&cbRingTone, {"cbRingTone", "Ringtone"}},
      {&cbPicture, {"cbPicture", "Picture"}},
      {&cbLogo, {"cbLogo", "Logo"}},
      {&cbGrpLogo, {"cbGrpLogo", "Group Logo"}},
      {&cbWAPDownload, {"cbWAPDownload", "WAP Download"}},
      {&cbSenderID, {"cbSenderID", "Sender ID"}},
      {&cbDeliveryReport, {"cbDeliveryReport", "Delivery Report"}},
  };
  // i / 4 gives the column and i % 4 the row. Box 5 (WAP Download), for example, lands in column
  // 1, row 1: x 226, y 248, width 145.
  for (size_t i = 0; i < 8; ++i) {
    QCheckBox* box = new QCheckBox(boxes[i].second.second, this);
    box->setObjectName(boxes[i].second.first);
    const int column = static_cast<int>(i) / 4, row = static_cast<int>(i) % 4;
    box->setGeometry(kBoxX + column * kCheckColumnOffset, 226 + row * kRowHeight, kCheckWidths[column], kRowHeight);
    *boxes[i].first = box;
  }

  lComment = MakeLabel(this, "lComment", "Comment", 318);
  tbComment = new TKZQMemo(this);
  tbComment->setObjectName("tbComment");
  SetTranslatedName(tbComment, "Comment");
  tbComment->setGeometry(kBoxX, 318, kWideBox, 80);
  // What a gateway still lacks to send, said before OK.
  lGatewayNote = new QLabel(this);
  // Unnamed: its text is made here, not translated; a screen reader reads it.
  lGatewayNote->setTextFormat(Qt::PlainText);
  lGatewayNote->setWordWrap(true);
  lGatewayNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The note spans from x 4 to 363, starting at y 402 just below the memo, which ends at 318 + 80
  // = 398.
  lGatewayNote->setGeometry(kLabelX, 402, kBoxX + kWideBox - kLabelX, 56);
  // The memo has no length limit of its own: cut what goes beyond the field.
  connect(tbComment, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = tbComment->toPlainText();
    // Length is measured in the converted ANSI text, not in QString characters. setPlainText below
    // fires textChanged again, but the text then fits, so the handler returns here.
    if (QStringToAnsi(text).size() <= static_cast<size_t>(TPagerService::kCommentSize)) return;
    QString cut = text;
    while (QStringToAnsi(cut).size() > static_cast<size_t>(TPagerService::kCommentSize)) cut.chop(1);
    tbComment->setPlainText(cut);
    // setPlainText leaves the cursor at the start; this puts it back at the end.
    tbComment->moveCursor(QTextCursor::End);
  });

  bOK = new QPushButton("&OK", this);
  bOK->setObjectName("bOK");
  bOK->setGeometry(kBoxX, 464, 80, 26);
  bOK->setDefault(true);
  // The hidden box holds the name the record had when the dialog opened; it is the key the update
  // is written under.
  tbOldName = MakeEdit(this, "tbOldName", TPagerService::kNameSize, 464, 40);
  tbOldName->setVisible(false);
  bCancel = new QPushButton("&Cancel", this);
  bCancel->setObjectName("bCancel");
  bCancel->setGeometry(kBoxX + kWideBox - 80, 464, 80, 26);
  connect(bOK, &QPushButton::clicked, this, &TfSMSDetails::bOKClick);
  // Cancel leaves result_ empty, because Prepare cleared it.
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);

  // Accessible names: the captions, and for the boxes the labels beside them.
  for (auto [edit, label] : {std::pair<QWidget*, QLabel*>{tbName, lName}, {tbAccessID, lAccessID},
                             {tbAPI_ID, lAPI_ID}, {tbPassword, lAccessPW}, {tbParameter1, lParameter1},
                             {tbAcceptedReply, lAcceptedReply},
                             {tbComment, lComment}})
    label->setBuddy(edit);
  SetTranslatedName(tbOldName, "Old name");
  rbXIO->setChecked(true);
  // Starts in the state of a new record: XIO with the dial-up rows.
  ApplyLayout(spXIO, "");
  help::InstallHelpKey(this);
}

std::array<QCheckBox*, 8> TfSMSDetails::Checks() const {
  // The order of the boxes is the order of the capability positions: box n reads and writes
  // position n.
  return {cbFlash, cbRingTone, cbPicture, cbLogo, cbGrpLogo, cbWAPDownload, cbSenderID, cbDeliveryReport};
}

int TfSMSDetails::CheckedProtocol() const {
  if (rbInternet->isChecked()) return spInternet;
  if (rbUCP->isChecked()) return spUCP;
  // Any state other than Internet or UCP counts as XIO.
  return spXIO;
}

void TfSMSDetails::ApplyLayout(int protocol, const std::string& serviceName) {
  // Only a named service can request an API_ID. Dial-up clicks pass an empty name, so the API_ID
  // row shows only for Internet.
  const bool requestsApiId = !serviceName.empty() && ServiceParamHas(serviceName, "REQ_API_ID");
  const services::ProtocolLayout layout = services::LayoutForProtocol(protocol, requestsApiId);
  lAccessID->setText(AnsiToQString(GetMsgText(layout.accessIdLabelKey)));
  lParameter1->setText(AnsiToQString(GetMsgText(layout.parameter1LabelKey)));
  lParameter1->setVisible(layout.parameter1Row);
  tbParameter1->setVisible(layout.parameter1Row);
  // 80 pixels when the API_ID row shows beside the box, 233 otherwise.
  tbAccessID->resize(layout.accessIdWidth, tbAccessID->height());
  lAPI_ID->setVisible(layout.apiIdRow);
  tbAPI_ID->setVisible(layout.apiIdRow);
  lAcceptedReply->setVisible(layout.acceptedReplyRow);
  tbAcceptedReply->setVisible(layout.acceptedReplyRow);
  // The accessible names follow the captions just set, so a screen reader announces the current
  // label.
  tbAccessID->setAccessibleName(lAccessID->text());
  tbParameter1->setAccessibleName(lParameter1->text());
  ShowGatewayNote();
}

void TfSMSDetails::ShowGatewayNote() {
  // The note is computed from the boxes as typed together with the Parameter3 read from the
  // record.
  const std::string note = services::GatewayGapsNote(Form(), storedParameter3_);
  lGatewayNote->setText(AnsiToQString(note));
  lGatewayNote->setAccessibleName(lGatewayNote->text());
  lGatewayNote->setVisible(!note.empty());
}

// isHidden, not isVisible: isVisible is false for every child while the dialog is not shown, as
// happens when Prepare is driven without exec.
bool TfSMSDetails::ApiIdRowShown() const { return !tbAPI_ID->isHidden(); }

void TfSMSDetails::Prepare(const std::string& name, int mode) {
  // Cleared first, so a cancelled dialog reports that nothing was saved.
  result_.clear();
  HelpTopic = help::kSmsCentralTopic;
  // ApplyLayout runs after this, so the per-protocol captions it sets are the last ones written.
  TranslateForm(this);
  for (TKZQEdit* edit : {tbName, tbOldName, tbAccessID, tbAPI_ID, tbPassword, tbParameter1, tbAcceptedReply})
    edit->clear();
  storedCapability_ = services::kNewCapability;
  storedParameter3_.clear();
  tbComment->clear();
  for (QCheckBox* box : Checks()) box->setChecked(false);
  // Any mode other than 0 loads the named record for editing.
  if (mode == 0) {
    setWindowTitle(AnsiToQString(GetMsgText("m003")));
    rbXIO->setChecked(true);
    tag_ = 0;
    ApplyLayout(spXIO, "");
    return;
  }
  TPagerService s;
  DBGetRecord(fDB->DBPagerService, name, s);
  setWindowTitle(AnsiToQString(GetMsgText("m004")));
  tbName->setText(AnsiToQString(name));
  tbOldName->setText(AnsiToQString(name));
  tbAccessID->setText(AnsiToQString(s.AccessID));
  tbAPI_ID->setText(AnsiToQString(s.API_ID));
  tbPassword->setText(AnsiToQString(s.AccessPassword));
  tbParameter1->setText(AnsiToQString(s.Parameter1));
  tbAcceptedReply->setText(AnsiToQString(s.AcceptedReply));
  storedCapability_ = s.Capability;
  storedParameter3_ = s.Parameter3;
  tbComment->setPlainText(AnsiToQString(s.Comment));
  (s.Protocol == spInternet ? rbInternet : s.Protocol == spUCP ? rbUCP : rbXIO)->setChecked(true);
  const std::array<bool, 8> checks = services::ChecksFromCapability(s.Capability);
  const auto boxes = Checks();
  // A capability shorter than eight characters leaves the later boxes unticked.
  for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->setChecked(checks[i]);
  tag_ = 1;
  // The record's own name is passed, so its REQ_API_ID parameter decides whether the API_ID row
  // shows.
  ApplyLayout(CheckedProtocol(), name);
}

void TfSMSDetails::ShowServiceDetails(const std::string& name, int mode) {
  Prepare(name, mode);
  // Blocks until OK accepts or Cancel rejects.
  exec();
}

void TfSMSDetails::rbXIOClick() {
  rbXIO->setChecked(true);
  ApplyLayout(spXIO, "");
}

void TfSMSDetails::rbUCPClick() {
  rbUCP->setChecked(true);
  ApplyLayout(spUCP, "");
}

void TfSMSDetails::rbInternetClick() {
  rbInternet->setChecked(true);
  // Uses the name as currently typed, which may differ from the stored name.
  ApplyLayout(spInternet, QStringToAnsi(tbName->text()));
}

services::ServiceForm TfSMSDetails::Form() const {
  services::ServiceForm f;
  f.isNew = tag_ == 0;
  f.name = QStringToAnsi(tbName->text());
  f.oldName = QStringToAnsi(tbOldName->text());
  f.accessId = QStringToAnsi(tbAccessID->text());
  f.apiId = QStringToAnsi(tbAPI_ID->text());
  f.password = QStringToAnsi(tbPassword->text());
  f.parameter1 = QStringToAnsi(tbParameter1->text());
  // Memo lines are joined with CR LF in the stored comment.
  f.comment = QStringToAnsi(tbComment->toPlainText().replace('\n', "\r\n"));
  f.protocol = CheckedProtocol();
  f.acceptedReply = QStringToAnsi(tbAcceptedReply->text());
  // These flags let FillServiceRecord keep the stored values of hidden rows.
  f.parameter1Shown = !tbParameter1->isHidden();
  f.acceptedReplyShown = !tbAcceptedReply->isHidden();
  f.capability = storedCapability_;
  f.apiIdShown = ApiIdRowShown();
  const auto boxes = Checks();
  for (size_t i = 0; i < boxes.size(); ++i) f.checks[i] = boxes[i]->isChecked();
  return f;
}

void TfSMSDetails::bOKClick() {
  const services::ServiceForm form = Form();
  auto keyExists = [](const std::string& key) { return DBKeyExists(fDB->DBPagerService, key); };
  std::string failed = services::CheckServiceForm(form, ApiIdRowShown(), keyExists);
  DBResult stored = DBResult::Done;
  if (failed.empty()) {
    TPagerService record;
    // An edit starts from the stored record, so fields the dialog does not touch are written back
    // unchanged.
    if (!form.isNew) DBGetRecord(fDB->DBPagerService, form.oldName, record);
    services::FillServiceRecord(form, record);
    // An update is keyed by the old name, so a rename replaces the record rather than adding a
    // second one.
    stored = form.isNew ? DBAddRecord(fDB->DBPagerService, record)
                        : DBUpdateRecord(fDB->DBPagerService, form.oldName, record, KeySpelling::kRecord);
    // Another process may have taken the name meanwhile, or the table is full.
    if (stored == DBResult::KeyTaken) failed = "m008";
    else if (stored == DBResult::BadKey) failed = "msgBadServiceName";
    else if (stored != DBResult::Done) failed = "msgCouldNotAddEntry";
  }
  if (!failed.empty()) {
    // The dialog stays open with its boxes as typed, so the entry can be corrected.
    ShowMsgBox(this, kAppTitle, 1, GetMsgText(failed));
    return;
  }
  // The saved record's name, as typed, is what ServiceDetailsResult returns.
  result_ = form.name;
  accept();
}
