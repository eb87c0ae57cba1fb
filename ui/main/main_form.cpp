#include "ui/main/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QPointer>
#include <QShortcut>
#include <QTextOption>
#include <algorithm>

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/system_helpers.h"
#include "ui/controls/control_kinds.h"
#include "ui/controls/form_translator.h"
#include "ui/controls/input_controls.h"
#include "ui/controls/window_accessibility.h"
#include "encoding/charset.h"
#include "engine/queue/message_lines.h"
#include "engine/queue/queue_request.h"
#include "engine/system_config.h"
#include "platform/core/file_util.h"
#include "platform/core/text_lines.h"
#include "platform/qt_text.h"
#include "platform/ui_services.h"
#include "storage/databases.h"
#include "storage/service_queries.h"
#include "ui/help/help_topics.h"
#include "ui/program_data.h"

namespace {

// Where the key shapes sit before a skin places them (outside a plain window).
constexpr skin::Point kDesignKeys[skin::kKeyCount] = {
    {24, 264}, {80, 264},  {136, 264}, {192, 264}, {38, 318},  {108, 318}, {178, 318}, {38, 366},
    {108, 366}, {178, 366}, {38, 414}, {108, 414}, {178, 414}, {108, 462}, {38, 462},  {178, 462}};

constexpr int kSendingLabelWidth = 67;

// How long a window shown anew waits for its frame: 40 looks 50 ms apart.
constexpr int kFrameWaitMs = 50;
constexpr int kFrameWaitTries = 40;

const QColor kDisplayColour(0x9d, 0xb3, 0x9a);
const QColor kMemoColour(0xc4, 0xd3, 0xc1);

QFont SmallFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(9);
  return font;
}

QString Msg(const char* key) { return platform::AnsiToQString(GetMsgText(key)); }

// The memo's text as the engine stores it: ANSI with CR LF line ends.
std::string AnsiWithCrLf(const QString& text) {
  QString crlf = text;
  crlf.replace(QChar::ParagraphSeparator, u'\n').replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  crlf.replace(u'\n', QStringLiteral("\r\n"));
  return platform::QStringToAnsi(crlf);
}

// The first characters of text whose length (line breaks counting two) stays within limit.
QString CutToLimit(const QString& text, int limit) {
  int length = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    length += text[i] == u'\n' ? 2 : 1;
    if (length > limit) return text.left(i);
  }
  return text;
}

// The outer corner of a window at frame, moved as little as it takes to
// bring its top left (the title bar a frame adds there) onto the screen's
// free area: a phone dragged partly above the screen keeps a reachable title
// bar when it gets a frame.
QPoint CornerOnScreen(const QRect& frame) {
  const QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return frame.topLeft();
  const QRect free = screen->availableGeometry();
  return {std::clamp(frame.left(), free.left(), std::max(free.left(), free.right() - frame.width() + 1)),
          std::clamp(frame.top(), free.top(), std::max(free.top(), free.bottom() - frame.height() + 1))};
}

}  // namespace

void MainForm::DecodeFirstImages(ImagesAhead& images) {
  skin::DecodePictureAhead(SystemConfig.Skin, skin::kOutlineBaseHeight, ProgramDataDir(), images);
  images.Start({ApplicationDir + kSamplePicture, ApplicationDir + kSampleLogo});
}

MainForm::MainForm(QWidget* parent, PhoneStart start)
    : QWidget(parent, Qt::Window), imagesAhead_(std::move(start.images)) {
  if (!imagesAhead_.Started()) DecodeFirstImages(imagesAhead_);
  ReportAsWindow(this);
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QString::fromStdString(kAppTitle));
  setAccessibleName(QString::fromStdString(kAppTitle));
  resize(skin::kPhoneWidth, skin::kOutlineBaseHeight);
  createdHeight = height();

  iPhone = new PhoneImage(this);
  iPhone->setGeometry(0, 0, skin::kPhoneWidth, skin::kPhoneHeight);
  connect(iPhone, &PhoneImage::doubleClicked, this, [this] {
    if (hooks.showAbout) hooks.showAbout();
  });
  for (int i = 0; i < skin::kKeyCount; ++i) {
    const bool function = i < 4;
    keys[i] = new KeyShape(QString::fromLatin1(skin::kKeyNames[i]),
                           QString::fromLatin1(function ? skin::kFunctionKeyHints[i] : skin::kKeyCharacters[i]), this);
    keys[i]->resize(skin::kKeyWidth, skin::kKeyHeight);
    if (function) {
      keys[i]->setToolTip(keys[i]->Hint());
      SetShowHint(keys[i], true);
    }
    connect(keys[i], &KeyShape::pressed, this, [this, i] {
      switch (i) {
        case 0: bSendClick(); break;
        case 1: bClearClick(); break;
        case 2: bConfigureClick(); break;
        case 3: bQuitClick(); break;
        default: DigitMouseDown(i);
      }
    });
  }
  PlaceKeysAtDesign();
  // The display's memo is the first text laid out.
  if (start.textReady) start.textReady();
  BuildDisplay();

  tBlinker = new QTimer(this);
  tBlinker->setObjectName(QStringLiteral("tBlinker"));
  tBlinker->setInterval(500);
  connect(tBlinker, &QTimer::timeout, this, &MainForm::tBlinkerTimer);
  tBlinker->start();

  auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
  connect(helpKey, &QShortcut::activated, this, &MainForm::bHelpClick);

  LoadSamples();
  TranslateForm(this);
}

void MainForm::BuildDisplay() {
  Panel = new QFrame(this);
  Panel->setObjectName(QStringLiteral("Panel"));
  SetTranslatedName(Panel, QStringLiteral("Display"));
  Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel->setAutoFillBackground(true);
  QPalette display = Panel->palette();
  display.setColor(QPalette::Window, kDisplayColour);
  display.setColor(QPalette::Base, kMemoColour);
  Panel->setPalette(display);
  Panel->setGeometry(2, 2, skin::kPanelWidth, skin::kPanelHeight);
  Panel->setEnabled(false);

  mText = new QPlainTextEdit(Panel);
  mText->setObjectName(QStringLiteral("mText"));
  SetTranslatedName(mText, QStringLiteral("Message"));
  RefuseCharactersOutsideCodePage(mText);
  mText->setFrameShape(QFrame::NoFrame);
  mText->setFocusPolicy(Qt::ClickFocus);
  mText->setTabChangesFocus(true);
  mText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  mText->setGeometry(2, 12, 183, 81);
  connect(mText, &QPlainTextEdit::textChanged, this, &MainForm::mTextChange);

  lInfo = new DisplayLabel(QStringLiteral("lInfo"), Panel);
  lInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lInfo->setGeometry(85, 0, 97, 15);
  lInfo->setFont(SmallFont());
  lSending = new DisplayLabel(QStringLiteral("lSending"), Panel);
  lSending->setGeometry(2, 0, kSendingLabelWidth, 13);
  lSending->setFont(SmallFont());
  lSending->hide();

  pPicture = new ImageBox(QStringLiteral("pPicture"), QStringLiteral("Picture"), Panel);
  pPicture->setGeometry(58, 36, 72, 28);
  pLogo = new ImageBox(QStringLiteral("pLogo"), QStringLiteral("Logo"), Panel);
  pLogo->setGeometry(58, 40, 72, 14);

  auto button = [this](const char* name, const QString& caption, int x, int y, int w, int h) {
    auto* b = new QPushButton(caption, Panel);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, h);
    b->setFont(SmallFont());
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  bSelectPicture = button("bSelectPicture", QStringLiteral("Select Picture"), 46, 16, 93, 17);
  bSelectFile = button("bSelectFile", QStringLiteral("Select File"), 46, 47, 93, 17);
  bSelectPicture->hide();
  bSelectFile->hide();
  bSend = button("bSend", QStringLiteral("Send"), 0, 134, 49, 18);
  bClear = button("bClear", QStringLiteral("Clear"), 49, 134, 45, 18);
  bConfigure = button("bConfigure", QStringLiteral("System"), 94, 134, 44, 18);
  bQuit = button("bQuit", QStringLiteral("Quit"), 138, 134, 32, 18);
  bHelp = button("bHelp", QStringLiteral("?"), 170, 134, 16, 18);
  SetTranslatedName(bHelp, QStringLiteral("Help"));
  connect(bSelectPicture, &QPushButton::clicked, this, &MainForm::bSelectPictureClick);
  connect(bSelectFile, &QPushButton::clicked, this, &MainForm::bSelectFileClick);
  connect(bSend, &QPushButton::clicked, this, &MainForm::bSendClick);
  connect(bClear, &QPushButton::clicked, this, &MainForm::bClearClick);
  connect(bConfigure, &QPushButton::clicked, this, &MainForm::bConfigureClick);
  connect(bQuit, &QPushButton::clicked, this, &MainForm::bQuitClick);
  connect(bHelp, &QPushButton::clicked, this, &MainForm::bHelpClick);

  cbOperator = new TKZQComboBox(Panel);
  cbOperator->setObjectName(QStringLiteral("cbOperator"));
  cbOperator->setGeometry(2, 58, 181, 20);
  cbOperator->setFont(SmallFont());
  cbOperator->setToolTip(QStringLiteral("Select YOUR operator"));
  cbOperator->setAccessibleName(cbOperator->toolTip());
  SetShowHint(cbOperator, true);
  cbOperator->hide();

  auto radio = [this](const char* name, const QString& caption, int x, int y, int w) {
    auto* r = new QRadioButton(caption, Panel);
    r->setObjectName(QString::fromLatin1(name));
    r->setGeometry(x, y, w, 13);
    r->setFont(SmallFont());
    r->setFocusPolicy(Qt::NoFocus);
    connect(r, &QRadioButton::clicked, this, &MainForm::UpdateMsgTypeDisplayClick);
    return r;
  };
  // The third column takes the room its longest caption needs ("Klingelton").
  rbText = radio("rbText", QStringLiteral("Text"), 2, 94, 58);
  rbFlash = radio("rbFlash", QStringLiteral("Flash"), 62, 94, 52);
  rbRingTone = radio("rbRingTone", QStringLiteral("Ringtone"), 114, 94, 74);
  rbPicture = radio("rbPicture", QStringLiteral("Picture"), 2, 106, 58);
  rbLogo = radio("rbLogo", QStringLiteral("Logo"), 62, 106, 52);
  rbGroupLogo = radio("rbGroupLogo", QStringLiteral("Grp Logo"), 114, 106, 74);
  rbWAPDownload = radio("rbWAPDownload", QStringLiteral("WAP Download"), 2, 120, 100);
  rbText->setChecked(true);
}

void MainForm::PlaceKeysAtDesign() {
  for (int i = 0; i < skin::kKeyCount; ++i) keys[i]->move(kDesignKeys[i].x, kDesignKeys[i].y);
}

void MainForm::LoadSamples() {
  pPicture->LoadFile(ApplicationDir + kSamplePicture, &imagesAhead_);
  pLogo->LoadFile(ApplicationDir + kSampleLogo, &imagesAhead_);
  // The sample's path stays the image's file even when the sample is missing.
  if (pPicture->HintPath().empty()) SessionLog(0, "The sample picture " + ApplicationDir + kSamplePicture + " cannot be loaded");
  if (pLogo->HintPath().empty()) SessionLog(0, "The sample logo " + ApplicationDir + kSampleLogo + " cannot be loaded");
}

bool MainForm::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) FormActivate();
  return QWidget::event(e);
}

void MainForm::ApplyStartSkin() {
  if (skin_.name.empty()) ApplySkin();
}

void MainForm::FormActivate() {
  if (AppTerminating) return;
  if (!activatedOnce) {
    activatedOnce = true;
    if (skin_.name.empty()) ApplySkin();
    imagesAhead_ = ImagesAhead();  // a later skin is read when it is chosen
    QCoreApplication::processEvents();
    if (hooks.translateListCaptions) hooks.translateListCaptions();
    LoadOperators();
    if (SystemConfig.FirstRun == 0 && hooks.firstStartWizard) {
      hooks.firstStartWizard();
      SaveFirstRun();
      if (hooks.refillConfiguration) hooks.refillConfiguration();
    }
    Panel->setEnabled(true);
  }
  if (mText->isVisible()) mText->setFocus();
  const composer::TypeSwitches enabled = composer::EnabledTypes(
      DirectLinkMode, [](int capability) { return ServiceSupports(SystemConfig.SMSCentral, capability); });
  for (MsgType type : {mtFlash, mtRingTone, mtPicture, mtLogo, mtGroupLogo, mtWAPDownload})
    RadioOf(type)->setEnabled(enabled[type]);
  const MsgType keep = composer::CheckedTypeAfter(CheckedType(), enabled);
  if (keep != CheckedType()) CheckType(keep);
  UpdateMsgTypeDisplayClick();
  HelpTopic = help::kMainTopic;
}

void MainForm::Retranslate() {
  TranslateForm(this);
  mTextChange();
}

void MainForm::SaveFirstRun() {
  SystemConfig.FirstRun = 1;
  // Not stored, the wizard would greet the user again with every choice lost.
  const std::string failure = StoreSystemConfig();
  if (!failure.empty()) ShowMsgBox(this, kAppTitle, 1, failure);
}

void MainForm::LoadOperators() {
  cbOperator->clear();
  std::string bytes;
  if (!platform::ReadWholeFile(ApplicationDir + "operators.db", bytes)) {
    SessionLog(0, "The operator list " + ApplicationDir + "operators.db cannot be read: " +
                      platform::LastFileError());
    return;
  }
  for (const std::string& line : platform::SplitLines(bytes, platform::LineEnds::kLineFeed))
    cbOperator->addItem(platform::AnsiToQString(line));
  cbOperator->setCurrentIndex(-1);
}

composer::LinkFacts MainForm::CurrentLinkFacts() const {
  composer::LinkFacts link;
  link.directLink = DirectLinkMode;
  link.ucs2 = IsUCS2CharSet(SystemConfig.CharacterSet);
  link.internetGateway = IsInternetGateway(SystemConfig.SMSCentral, SystemConfig.LinkType);
  link.noPictureText = ServiceParamHas(SystemConfig.SMSCentral, "NOPICMSG");
  link.gsmSeptets = CurrentMessageLineLayout().gsmSeptets;
  return link;
}

QRadioButton* MainForm::RadioOf(MsgType type) const {
  switch (type) {
    case mtFlash: return rbFlash;
    case mtRingTone: return rbRingTone;
    case mtPicture: return rbPicture;
    case mtLogo: return rbLogo;
    case mtGroupLogo: return rbGroupLogo;
    case mtWAPDownload: return rbWAPDownload;
    default: return rbText;
  }
}

MsgType MainForm::CheckedType() const {
  for (MsgType type : {mtFlash, mtRingTone, mtPicture, mtLogo, mtGroupLogo, mtWAPDownload})
    if (RadioOf(type)->isChecked()) return type;
  return mtText;
}

void MainForm::CheckType(MsgType type) { RadioOf(type)->setChecked(true); }

void MainForm::UpdateMsgTypeDisplayClick() {
  memoLimit_ = composer::MemoLimit(CheckedType(), CurrentLinkFacts(), memoLimit_);
  ArrangeMsgTypeDisplay();
}

void MainForm::ArrangeMsgTypeDisplay() {
  const composer::TypeDisplay d = composer::TypeDisplayFor(CheckedType(), CurrentLinkFacts());
  mText->setVisible(d.memo);
  QTextOption option = mText->document()->defaultTextOption();
  if (d.smallMemo) {
    mText->setGeometry(2, pPicture->geometry().bottom() + 1 + 2, 183, 30);
    option.setAlignment(Qt::AlignHCenter);
  } else {
    mText->setGeometry(2, 15, 183, 80);
    option.setAlignment(Qt::AlignLeft);
  }
  mText->document()->setDefaultTextOption(option);
  ApplyMemoRegion();
  lInfo->setVisible(d.memo);
  pPicture->setVisible(d.picture);
  pLogo->setVisible(d.logo);
  cbOperator->setVisible(d.operatorList);
  bSelectPicture->setVisible(d.selectPicture);
  bSelectFile->setVisible(d.selectFile);
  EnforceMemoLimit();
  mTextChange();
}

void MainForm::EnforceMemoLimit() {
  if (memoLimit_ <= 0 || !mText->isVisibleTo(this) || cutting_) return;
  const QString text = mText->toPlainText();
  if (composer::MemoLength(text) <= memoLimit_) return;
  cutting_ = true;
  mText->setPlainText(CutToLimit(text, memoLimit_));
  mText->moveCursor(QTextCursor::End);
  cutting_ = false;
}

void MainForm::mTextChange() {
  EnforceMemoLimit();
  const composer::LinkFacts link = CurrentLinkFacts();
  const int length = composer::CounterLength(mText->toPlainText(), link);
  lInfo->setText(composer::CounterText(CheckedType(), length, composer::CounterPartSize(link), Msg("m028")));
}

void MainForm::DigitMouseDown(int key) {
  mText->setPlainText(mText->toPlainText() + keys[key]->Hint());
  mText->moveCursor(QTextCursor::End);
  mTextChange();
}

void MainForm::bClearClick() {
  mText->clear();
  lInfo->setText(composer::ClearedCounterText(Msg("m028")));
  if (mText->isVisible()) {
    mText->setFocus();
    return;
  }
  LoadSamples();
}

void MainForm::bSendClick() {
  if (CheckedType() == mtLogo && cbOperator->currentIndex() < 0) {
    ShowMsgBox(this, kAppTitle, 1, GetMsgText("m040"));
    return;
  }
  // The rule the command line keeps, before any name is asked for.
  if (NothingToSend(CheckedType(), AnsiWithCrLf(mText->toPlainText()))) {
    ShowMsgBox(this, kAppTitle, 1, GetMsgText("msgNothingToSend"));
    return;
  }
  // A picture, logo or tune that cannot go out is refused before a name is
  // asked for, with what is wrong with it; the lines are built again at Send.
  const Composition composition = CurrentComposition();
  try {
    BuildMessageLines(CurrentMessageLineLayout(), composition.msgType, composition.text, composition.imageFile,
                      composition.operatorEntry, composition.pictureText);
  } catch (const MessageLinesError& e) {
    SessionLog(0, e.what());
    ShowMsgBox(this, kAppTitle, 1, e.Shown());
    return;
  }
  if (hooks.showSendDialog) hooks.showSendDialog(composition);
}

Composition MainForm::CurrentComposition() const {
  Composition c;
  c.msgType = CheckedType();
  // A WAP download's path is stored in the code page like every text (the
  // memo holds no other character); the sender opens the file by its
  // system name.
  c.text = AnsiWithCrLf(mText->toPlainText());
  c.pictureText = AnsiWithCrLf(mText->toPlainText());
  c.imageFile = c.msgType == mtPicture ? pPicture->HintPath() : pLogo->HintPath();
  if (cbOperator->currentIndex() >= 0) c.operatorEntry = platform::QStringToAnsi(cbOperator->currentText());
  return c;
}

void MainForm::bConfigureClick() {
  if (hooks.showConfiguration) hooks.showConfiguration();
}

void MainForm::bQuitClick() {
  if (!lSending->isVisibleTo(this)) {
    ShutDown();
    return;
  }
  if (quitAsked_) return;  // the question is open already
  quitAsked_ = true;
  // Clicked inside the send's wait: the box must not hold that wait up, so
  // it is asked without blocking and the send goes on while it is open. On
  // OK the program quits; the send then leaves a message not yet handed
  // over unsent, and waits for the answer to one that was.
  QPointer<MainForm> self(this);
  platform::Ui().Ask(this, GetMsgText("m002"), GetMsgText("m030"), platform::kBoxOkCancel | platform::kBoxIconWarning,
                     0, [self](int answer) {
                       if (!self) return;
                       self->quitAsked_ = false;
                       if (answer == platform::kIdOk && !AppTerminating) self->ShutDown();
                     });
}

void MainForm::ShutDown() {
  AppTerminating = true;
  if (hooks.closeConfiguration) hooks.closeConfiguration();
  if (hooks.quitApplication)
    hooks.quitApplication();
  else
    QCoreApplication::quit();
}

void MainForm::closeEvent(QCloseEvent* event) {
  // Closed by the window manager: the same orderly end as Quit, without the question.
  if (!AppTerminating) ShutDown();
  event->accept();
}

void MainForm::bSelectPictureClick() {
  const std::string path = SelectOpenFile("GIF files (*.gif)|*.gif|All files (*.*)|*.*", "");
  if (path.empty()) return;
  ImageBox* box = CheckedType() == mtPicture ? pPicture : pLogo;
  if (!box->LoadFile(path)) ShowMsgBox(this, kAppTitle, 1, GetMsgText("msgPictureFormatNotSupported"));
}

void MainForm::bSelectFileClick() {
  const std::string path = SelectOpenFile("All files (*.*)|*.*", "");
  if (path.empty()) return;
  mText->setPlainText(QString::fromLocal8Bit(path));
  mText->moveCursor(QTextCursor::End);
}

void MainForm::bHelpClick() {
  help::OpenHelp(ProgramDataDir(), HelpTopic.empty() ? help::kMainTopic : HelpTopic, this);
}

void MainForm::tBlinkerTimer() {
  if (!lSending->isVisibleTo(this)) return;
  QPalette palette = lSending->palette();
  const QColor now = palette.color(QPalette::WindowText);
  palette.setColor(QPalette::WindowText, now == QColor(Qt::black) ? kDisplayColour : QColor(Qt::black));
  lSending->setPalette(palette);
}

void MainForm::ShowSendingLabel(SendingLabel state, const std::string& text) {
  QPalette palette = lSending->palette();
  switch (state) {
    case SendingLabel::Hidden:
      lSending->hide();
      return;
    case SendingLabel::Failed:
      palette.setColor(QPalette::WindowText, Qt::red);
      break;
    case SendingLabel::Sending:
    case SendingLabel::Sent:
      palette.setColor(QPalette::WindowText, Qt::black);
      break;
    case SendingLabel::Normal:
      palette.setColor(QPalette::WindowText, Qt::black);
      lSending->setPalette(palette);
      return;
  }
  lSending->setPalette(palette);
  lSending->setText(platform::AnsiToQString(text));
  // A longer word ("Fehlgeschlagen") takes the room up to the counter.
  lSending->resize(std::clamp(lSending->sizeHint().width(), kSendingLabelWidth, lInfo->x() - lSending->x()),
                   lSending->height());
  lSending->show();
}

bool MainForm::ApplySkin() {
  // No skin chosen yet (a first start): the default, the first usable one, without a word.
  const bool unset = SystemConfig.Skin.empty();
  if (!unset && ApplySkinNamed(SystemConfig.Skin)) return true;
  if (!skin_.name.empty()) return false;  // a skin is in force and stays
  // Nothing applied yet: the first usable skin of Skins.DB.
  for (const std::string& name : skin::SkinNames()) {
    if (name == SystemConfig.Skin) continue;
    if (ApplySkinNamed(name)) {
      if (!unset) SessionLog(0, "The skin \"" + name + "\" is used instead");
      SystemConfig.Skin = name;
      return true;
    }
  }
  return false;
}

std::string MainForm::UseSkin(const std::string& name) {
  std::string refusal;
  if (ApplySkinNamed(name, &refusal)) return "";
  return refusal.empty() ? "the skin cannot be loaded" : refusal;
}

bool MainForm::ApplySkinNamed(const std::string& name, std::string* why) {
  skin::LoadedSkin loaded;
  std::string error;
  if (!skin::LoadSkin(name, createdHeight, ProgramDataDir(), loaded, error, &imagesAhead_)) {
    SessionLog(0, "The skin \"" + name + "\" cannot be used: " + error);
    if (why) *why = error;
    return false;
  }
  skin_ = std::move(loaded);
  ApplyLoadedSkin(skin_);
  return true;
}

void MainForm::ApplyLoadedSkin(const skin::LoadedSkin& loaded) {
  const skin::SkinGeometry& g = loaded.geometry;
  const bool wasVisible = isVisible();
  if (g.hasPicture) {
    iPhone->setPixmap(loaded.picture);
    iPhone->resize(loaded.picture.size());
    iPhone->show();
    ApplyMemoRegion();
    for (int i = 0; i < skin::kKeyCount; ++i)
      if (g.keys[i]) keys[i]->move(g.keys[i]->x, g.keys[i]->y);
  } else {
    iPhone->hide();
  }
  // A phone is a shaped window without a frame; a plain window keeps its frame to be moved and closed.
  if (windowFlags().testFlag(Qt::FramelessWindowHint) != g.hasPicture) {
    // Changing the frame makes the window anew, where its inside was: it
    // gets the place of its outer corner back, so a frame that comes does
    // not start above the screen.
    const QPoint outerCorner = CornerOnScreen(frameGeometry());
    setWindowFlag(Qt::FramelessWindowHint, g.hasPicture);
    if (wasVisible) {
      show();
      KeepOuterCorner(outerCorner, kFrameWaitTries);
    }
  }
  if (g.hasPicture)
    setMask(skin::OutlineRegion(g.outline));
  else
    clearMask();
  setFixedSize(g.width, g.height);
  Panel->move(g.panel.x, g.panel.y);
  Panel->raise();
}

void MainForm::KeepOuterCorner(QPoint corner, int triesLeft) {
  // A window manager frames a shown window some moments later; without one
  // no frame comes, and the window stays where it is.
  QTimer::singleShot(kFrameWaitMs, this, [this, corner, triesLeft] {
    const bool framed = windowFlags().testFlag(Qt::FramelessWindowHint) || frameGeometry() != geometry();
    if (framed) {
      if (frameGeometry().topLeft() != corner) move(corner);
    } else if (triesLeft > 0) {
      KeepOuterCorner(corner, triesLeft - 1);
    }
  });
}

void MainForm::ApplyMemoRegion() {
  // The rounded region of a phone skin stays under a plain skin, but always
  // at the memo's size of now: the small form's 30 pixels would cut a memo
  // shown in the full form afterwards.
  if (skin_.geometry.hasPicture || !mText->mask().isEmpty())
    mText->setMask(skin::RoundedRegion(mText->width(), mText->height()));
}
