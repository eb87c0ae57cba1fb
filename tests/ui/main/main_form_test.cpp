#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "common/session_log.h"
#include "engine/serial/serial_com.h"
#include "engine/sms_sender.h"
#include "engine/system_config.h"
#include "platform/wait.h"
#include "storage/records.h"
#include "tests/peers/gsm_phone.h"
#include "tests/ui/ui_fixture.h"
#include "tools/art/gif_writer.h"
#include "ui/main/main_form.h"

namespace {

class MainFormTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    form_ = std::make_unique<MainForm>();
    form_->hooks.quitApplication = [this] { ++quits_; };
    form_->hooks.closeConfiguration = [this] { ++configurationClosed_; };
  }
  void TearDown() override {
    form_.reset();
    UiTest::TearDown();
  }
  void Press(const char* key) {
    QTest::mouseClick(form_->findChild<KeyShape*>(key), Qt::LeftButton);
  }
  std::unique_ptr<MainForm> form_;
  int quits_ = 0, configurationClosed_ = 0;
};

TEST_F(MainFormTest, FirstActivationAppliesTheSkinLoadsOperatorsAndEnablesTheDisplay) {
  EXPECT_FALSE(form_->Panel->isEnabled());
  form_->FormActivate();
  EXPECT_TRUE(form_->Panel->isEnabled());
  EXPECT_EQ(form_->SkinInForce(), "Graphite");
  EXPECT_EQ(form_->size(), QSize(260, 555));
  EXPECT_TRUE(form_->windowFlags().testFlag(Qt::FramelessWindowHint));
  skin::LoadedSkin graphite;
  std::string error;
  ASSERT_TRUE(skin::LoadSkin("Graphite", 554, ProgramDataDir(), graphite, error)) << error;
  EXPECT_EQ(form_->mask(), skin::OutlineRegion(graphite.geometry.outline));
  EXPECT_EQ(form_->Panel->pos(), QPoint(graphite.geometry.panel.x, graphite.geometry.panel.y));
  for (int key = 0; key < skin::kKeyCount; ++key)
    EXPECT_EQ(form_->keys[key]->pos(), QPoint(graphite.geometry.keys[key]->x, graphite.geometry.keys[key]->y));
  EXPECT_GE(form_->cbOperator->count(), 60);
  EXPECT_EQ(form_->cbOperator->itemText(0).toStdString(), "A1 (Austria):23201");
  EXPECT_EQ(HelpTopic, "idh_velmira");
  // Every key shape can be found by its hint.
  EXPECT_EQ(form_->findChild<KeyShape*>("sSend")->accessibleName(), "Send");
  EXPECT_EQ(form_->findChild<KeyShape*>("sHash")->accessibleName(), "#");
}

// A screen reader finds the phone as a window, each key shape as a button it
// can press, and the display panel by name.
TEST_F(MainFormTest, KeyShapesAreAccessibleButtonsThatPress) {
  KeyShape* key = form_->findChild<KeyShape*>("sSend");
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(key);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->role(), QAccessible::Button);
  EXPECT_EQ(button->text(QAccessible::Name), "Send");
  ASSERT_NE(button->actionInterface(), nullptr);
  EXPECT_TRUE(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  QSignalSpy pressed(key, &KeyShape::pressed);
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(pressed.count(), 0);  // not inside the screen reader's call
  EXPECT_TRUE(pressed.wait(5000));
  EXPECT_EQ(pressed.count(), 1);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(form_->Panel)->text(QAccessible::Name), "Display");
  // The phone itself is a window, not a client area.
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(window->text(QAccessible::Name), "Velmira!");
  EXPECT_NE(QAccessible::queryAccessibleInterface(form_->iPhone)->role(), QAccessible::Window);
}

TEST_F(MainFormTest, MaskFollowsTheCreatedHeight) {
  form_->createdHeight = 560;
  form_->FormActivate();
  skin::LoadedSkin graphite;
  std::string error;
  ASSERT_TRUE(skin::LoadSkin("Graphite", 554, ProgramDataDir(), graphite, error));
  EXPECT_EQ(form_->mask(), skin::OutlineRegion(graphite.geometry.outline).translated(0, 6));
}

TEST_F(MainFormTest, MissingOperatorListLeavesItEmptyAndTheRestOfTheStartUpRuns) {
  std::filesystem::remove(dir_->File("operators.db"));
  form_->FormActivate();
  EXPECT_EQ(form_->cbOperator->count(), 0);
  EXPECT_TRUE(form_->Panel->isEnabled());
  EXPECT_NE(dir_->Read("SESSION.LOG").find("operators.db cannot be read"), std::string::npos);
}

TEST_F(MainFormTest, ABadSkinChangesNothingAndABadConfiguredSkinFallsBackAtStart) {
  SystemConfig.Skin = "Missing";
  form_->FormActivate();
  EXPECT_EQ(form_->SkinInForce(), "Graphite");  // the first usable one
  EXPECT_TRUE(form_->Panel->isEnabled());

  TSkinRecord broken;
  broken.Name = "Broken";
  broken.FileName = "skin_pebble.png";
  broken.Cut = "1,1/2,2/";  // trailing "/"
  broken.Control = "1,1";
  broken.Digits = "1,1";
  ASSERT_EQ(DBAddRecord(fDB->DBSkins, broken), DBResult::Done);
  TSkinRecord noPicture = broken;
  noPicture.Name = "NoPicture";
  noPicture.Cut = "1,1/2,2";
  noPicture.FileName = "nowhere.png";
  ASSERT_EQ(DBAddRecord(fDB->DBSkins, noPicture), DBResult::Done);
  const QRegion mask = form_->mask();
  const QPoint panel = form_->Panel->pos();
  for (const char* bad : {"Broken", "NoPicture", "Nobody"}) {
    EXPECT_FALSE(form_->ApplySkinNamed(bad)) << bad;
    EXPECT_EQ(form_->SkinInForce(), "Graphite") << bad;
    EXPECT_EQ(form_->mask(), mask) << bad;
    EXPECT_EQ(form_->Panel->pos(), panel) << bad;
  }
  // The plain window: frame, whole area, its own size; keys stay where they were.
  const QPoint send = form_->keys[0]->pos();
  ASSERT_TRUE(form_->ApplySkinNamed("Plain"));
  EXPECT_EQ(form_->size(), QSize(196, 190));
  EXPECT_FALSE(form_->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(form_->mask().isEmpty());
  EXPECT_EQ(form_->Panel->pos(), QPoint(2, 2));
  EXPECT_EQ(form_->keys[0]->pos(), send);
}

// A FIFO named as a picture (the skin's, or a sample) is refused at once as
// what it is; the start goes on with the first usable skin. A writer opens
// the FIFOs after a while, so a reader that blocked would end (and fail).
TEST_F(MainFormTest, APictureThatIsAFifoIsRefusedWithoutBlockingTheStart) {
  testsupport::TempDir data(false);
  for (const char* file : {"skin_graphite.png", "skin_pebble.png"})
    std::filesystem::copy_file(testsupport::SourceDir() + "/data/" + file, data.File(file));
  SetProgramDataDir(data.Path());
  TSkinRecord fifo;
  ASSERT_EQ(DBGetRecord(fDB->DBSkins, "Graphite", fifo), DBResult::Done);
  fifo.Name = "Fifo";
  fifo.FileName = "skin_fifo.png";
  ASSERT_EQ(DBAddRecord(fDB->DBSkins, fifo), DBResult::Done);
  const std::vector<std::string> fifos = {data.File("skin_fifo.png"), dir_->File("SamplePicture.gif")};
  std::filesystem::remove(fifos[1]);
  for (const std::string& path : fifos) ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  std::atomic<bool> done{false};
  std::thread unblock([&] {
    for (int waited = 0; waited < 10000 && !done; waited += 50) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (const std::string& path : fifos)
      if (int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
  });

  SystemConfig.Skin = "Fifo";
  MainForm form;
  form.FormActivate();
  done = true;
  unblock.join();
  EXPECT_EQ(form.SkinInForce(), "Graphite");
  EXPECT_TRUE(form.Panel->isEnabled());
  const std::string log = dir_->Read("SESSION.LOG");
  EXPECT_NE(log.find("skin_fifo.png\" is a FIFO, not a regular file"), std::string::npos) << log;
  EXPECT_NE(log.find("The sample picture " + fifos[1] + " cannot be loaded"), std::string::npos) << log;
}

// After WAP Download's small memo, Text shows the whole memo again, also
// in the plain window that keeps the rounded region of a phone skin.
TEST_F(MainFormTest, TheFullMemoShowsWholeAfterTheSmallOneInEverySkin) {
  DirectLinkMode = true;
  for (const char* before : {"Plain", "Graphite"}) {
    MainForm form;
    SystemConfig.Skin = before;
    form.FormActivate();
    form.rbWAPDownload->click();
    ASSERT_TRUE(form.ApplySkinNamed("Plain"));
    form.rbText->click();
    const QRegion shown = form.mText->mask().isEmpty() ? QRegion(form.mText->rect()) : form.mText->mask();
    EXPECT_EQ(shown.boundingRect().height(), 80) << before;
  }
}

TEST_F(MainFormTest, KeypadAppendsAndClearEmptiesOrPutsTheSamplesBack) {
  form_->FormActivate();
  for (const char* key : {"sOne", "sZero", "sStar", "sHash"}) Press(key);
  EXPECT_EQ(form_->mText->toPlainText(), "10*#");
  EXPECT_EQ(form_->lInfo->text(), "1:4 characters ");
  Press("sClear");
  EXPECT_EQ(form_->mText->toPlainText(), "");
  EXPECT_EQ(form_->lInfo->text(), "0 characters ");

  // Without a memo (a picture on a modem link), Clear puts the samples back.
  ui_.fileAnswers = {testsupport::SourceDir() + "/tests/encoding/data/marks.gif"};
  form_->rbPicture->setEnabled(true);
  form_->rbPicture->click();
  form_->bSelectPicture->click();
  EXPECT_NE(form_->pPicture->HintPath(), ApplicationDir + "SamplePicture.gif");
  form_->bClear->click();
  EXPECT_EQ(form_->pPicture->HintPath(), ApplicationDir + "SamplePicture.gif");
  EXPECT_EQ(form_->pLogo->HintPath(), ApplicationDir + "SampleLogo.gif");
}

// The phone's display refuses what the character set in use cannot hold,
// naming the set to choose; a character it holds goes in.
TEST_F(MainFormTest, TheDisplayRefusesCharactersOutsideTheCodePage) {
  form_->FormActivate();
  form_->mText->setPlainText("Hi ");
  form_->mText->moveCursor(QTextCursor::End);
  QKeyEvent cyrillic(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\u0416"));
  QApplication::sendEvent(form_->mText, &cyrillic);
  EXPECT_EQ(form_->mText->toPlainText(), "Hi ");
  EXPECT_NE(form_->mText->property("refusalHint").toString().indexOf("Cyrillic"), -1);
  QKeyEvent accented(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\u00e9"));
  QApplication::sendEvent(form_->mText, &accented);
  EXPECT_EQ(form_->mText->toPlainText(), QString::fromUtf8("Hi \u00e9"));
}

TEST_F(MainFormTest, TypeChangesCutTheMemoToTheNewLimit) {
  DirectLinkMode = true;  // every type is enabled
  form_->FormActivate();
  form_->mText->setPlainText(QString(300, u'a'));
  form_->rbRingTone->click();
  EXPECT_EQ(form_->mText->toPlainText().size(), 300);
  form_->rbFlash->click();
  EXPECT_EQ(form_->mText->toPlainText().size(), 140);
  EXPECT_EQ(form_->lInfo->text(), "140 characters ");
  // A picture's caption is 20 characters; the WAP download's path is never cut.
  form_->rbPicture->click();
  EXPECT_EQ(form_->mText->toPlainText().size(), 20);
  form_->rbWAPDownload->click();
  const std::string path = "/home/someone/downloads/a folder with a long name/ringtone.mid";
  ui_.fileAnswers = {path};
  form_->bSelectFile->click();
  EXPECT_EQ(form_->mText->toPlainText().toStdString(), path);
  EXPECT_EQ(form_->CurrentComposition().text, path);
}

// A WAP download's path is stored like every text, in the code page; the
// sender turns it back into the system's name of the file.
TEST_F(MainFormTest, AChosenWapFileWithAccentsIsHandedOnInTheCodePage) {
  DirectLinkMode = true;
  form_->FormActivate();
  form_->rbWAPDownload->click();
  ui_.fileAnswers = {"/home/ann/R\xC3\xA9sum\xC3\xA9 \xC3\xA9l\xC3\xA8ve.jar"};
  form_->bSelectFile->click();
  EXPECT_EQ(form_->CurrentComposition().text, "/home/ann/R\xE9sum\xE9 \xE9l\xE8ve.jar");
}

TEST_F(MainFormTest, RadiosFollowTheServiceAndTheDisplayFollowsTheType) {
  AddService("Flash only", "10000000");
  SystemConfig.SMSCentral = "Flash only";
  form_->FormActivate();
  EXPECT_TRUE(form_->rbText->isEnabled());
  EXPECT_TRUE(form_->rbFlash->isEnabled());
  for (QRadioButton* r : {form_->rbRingTone, form_->rbPicture, form_->rbLogo, form_->rbGroupLogo, form_->rbWAPDownload})
    EXPECT_FALSE(r->isEnabled()) << r->objectName().toStdString();

  // A type the centre stops offering falls back to Text at the next activation.
  DirectLinkMode = true;
  form_->FormActivate();
  form_->rbLogo->click();
  EXPECT_FALSE(form_->mText->isVisibleTo(form_.get()));
  EXPECT_TRUE(form_->cbOperator->isVisibleTo(form_.get()));
  EXPECT_TRUE(form_->pLogo->isVisibleTo(form_.get()));
  DirectLinkMode = false;
  form_->FormActivate();
  EXPECT_EQ(form_->CheckedType(), mtText);
  EXPECT_TRUE(form_->mText->isVisibleTo(form_.get()));
}

TEST_F(MainFormTest, SendRefusesALogoWithoutOperatorAndHandsTheCompositionOver) {
  DirectLinkMode = true;
  form_->FormActivate();
  std::vector<Composition> handed;
  form_->hooks.showSendDialog = [&](const Composition& c) { handed.push_back(c); };
  form_->rbLogo->click();
  Press("sSend");
  EXPECT_TRUE(handed.empty());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], GetMsgText("m040"));
  form_->cbOperator->setCurrentIndex(3);
  form_->bSend->click();
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].msgType, mtLogo);
  EXPECT_EQ(handed[0].imageFile, ApplicationDir + "SampleLogo.gif");
  EXPECT_EQ(handed[0].operatorEntry, form_->cbOperator->itemText(3).toStdString());

  form_->rbText->click();
  form_->mText->setPlainText("two\nlines");
  form_->bSend->click();
  EXPECT_EQ(handed.back().text, "two\r\nlines");

  // An empty text is refused before any name is asked for, as the command line refuses it.
  for (QRadioButton* type : {form_->rbText, form_->rbFlash}) {
    for (const char* text : {"", " \n "}) {
      ui_.calls.clear();
      type->click();
      form_->mText->setPlainText(text);
      form_->bSend->click();
      EXPECT_EQ(handed.size(), 2u);
      ASSERT_EQ(Boxes().size(), 1u);
      EXPECT_EQ(Boxes()[0], GetMsgText("msgNothingToSend"));
    }
  }
}

TEST_F(MainFormTest, APictureThatCannotBeLoadedChangesNothing) {
  DirectLinkMode = true;
  form_->FormActivate();
  form_->rbPicture->click();
  dir_->Write("not-a-picture.gif", "GIF89a but nothing else");
  ui_.fileAnswers = {dir_->File("not-a-picture.gif")};
  form_->bSelectPicture->click();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], GetMsgText("msgPictureFormatNotSupported"));
  EXPECT_EQ(form_->pPicture->HintPath(), ApplicationDir + "SamplePicture.gif");
}

TEST_F(MainFormTest, QuitAsksOnlyWhileSendingAndCancelLeavesEverything) {
  struct Case {
    bool sending;
    std::vector<int> answers;
    bool quits;
    size_t boxes;
  };
  const Case cases[] = {
      {false, {}, true, 0},
      {true, {platform::kIdOk}, true, 1},
      {true, {platform::kIdCancel}, false, 1},
  };
  form_->FormActivate();
  for (const Case& c : cases) {
    AppTerminating = false;
    quits_ = configurationClosed_ = 0;
    ui_.calls.clear();
    ui_.boxAnswers = c.answers;
    form_->ShowSendingLabel(c.sending ? SendingLabel::Sending : SendingLabel::Hidden, "Sending ...");
    form_->bQuit->click();
    ASSERT_EQ(Boxes().size(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(Boxes()[0], GetMsgText("m030"));
    }
    EXPECT_EQ(AppTerminating, c.quits);
    EXPECT_EQ(quits_, c.quits ? 1 : 0);
    EXPECT_EQ(configurationClosed_, c.quits ? 1 : 0);
  }
}

// Quit clicked while a message goes to a slow phone: the question stays
// open without holding the send up, so the phone gets the PDU meanwhile.
// OK then quits, and the send still reads the phone's answer (sent); Cancel
// leaves everything; OK before the phone prompted sends nothing.
TEST_F(MainFormTest, TheQuitQuestionDuringASendLetsTheSendGoOnAndActsOnItsAnswer) {
  struct Case {
    const char* name;
    int answer;
    bool answerAfterPdu;  // else the answer comes at once, before the prompt
    bool sent;
    bool quits;
  } cases[] = {
      {"OK once the PDU went out", platform::kIdOk, true, true, true},
      {"Cancel", platform::kIdCancel, true, true, false},
      {"OK before the prompt", platform::kIdOk, false, false, true},
  };
  form_->show();
  form_->FormActivate();
  // Without the fixed pauses (the spacing a reused pseudo-terminal's path is owed, too).
  const double scale = platform::PauseScale();
  platform::SetPauseScale(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppTerminating = false;
    quits_ = 0;
    ui_.calls.clear();
    ui_.holdAsks = c.answerAfterPdu;
    ui_.boxAnswers = {c.answer};
    auto phone = std::make_shared<peers::GsmPhone>(peers::PhoneScript{.answerDelayMs = 300});
    peers::PtySimulator device(phone);
    TSerialCom link(0);
    TSMSSender sender(&link, nullptr, 0);
    form_->ShowSendingLabel(SendingLabel::Sending, "Sending ...");
    bool clicked = false, pduWhileAsked = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      const auto commands = phone->Commands();
      if (!clicked && !commands.empty() && commands.back().rfind("AT+CMGS=", 0) == 0) {
        clicked = true;
        QTest::mouseClick(form_->bQuit, Qt::LeftButton);
      }
      if (clicked && ui_.HeldAsks() == 1 && !phone->Pdus().empty()) {
        pduWhileAsked = true;
        ui_.AnswerHeldAsk(c.answer);
      }
    });
    user.start(20);
    sender.BeginSend();
    EXPECT_EQ(sender.SendAlphaNumPagerMsgPDU(device.DevicePath(), "+491711234567", "Hello", "9600,N,8,1", "", "",
                                             mtText),
              c.sent)
        << sender.GetPagerReceipt();
    user.stop();
    ASSERT_TRUE(clicked);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], GetMsgText("m030"));
    EXPECT_EQ(pduWhileAsked, c.answerAfterPdu);
    EXPECT_EQ(phone->Pdus().size(), c.sent ? 1u : 0u);
    EXPECT_EQ(sender.HandedOver(), c.sent);
    EXPECT_EQ(AppTerminating, c.quits);
    EXPECT_EQ(quits_, c.quits ? 1 : 0);
  }
  platform::SetPauseScale(scale);
}

TEST_F(MainFormTest, ClosingByTheWindowManagerEndsLikeQuitWithoutAQuestion) {
  form_->show();
  form_->ShowSendingLabel(SendingLabel::Sending, "Sending ...");
  form_->close();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(AppTerminating);
  EXPECT_EQ(quits_, 1);
  EXPECT_EQ(configurationClosed_, 1);
  // Nothing happens on activation any more.
  form_->FormActivate();
  EXPECT_FALSE(form_->activatedOnce);
}

TEST_F(MainFormTest, BlinkerTogglesTheSendingLabelOnlyWhileItShows) {
  form_->FormActivate();
  form_->ShowSendingLabel(SendingLabel::Sending, "Sending ...");
  const QColor first = form_->lSending->palette().color(QPalette::WindowText);
  form_->tBlinkerTimer();
  const QColor second = form_->lSending->palette().color(QPalette::WindowText);
  EXPECT_EQ(first, QColor(Qt::black));
  EXPECT_NE(first, second);
  form_->tBlinkerTimer();
  EXPECT_EQ(form_->lSending->palette().color(QPalette::WindowText), first);
  form_->ShowSendingLabel(SendingLabel::Hidden, "");
  form_->tBlinkerTimer();
  EXPECT_EQ(form_->lSending->palette().color(QPalette::WindowText), first);
}

TEST_F(MainFormTest, HelpOpensTheManualAtTheWindowsTopicByButtonAndF1) {
  form_->show();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  form_->bHelp->click();
  QTest::keyClick(form_.get(), Qt::Key_F1);
  const std::string expected = "file://" + ProgramDataDir() + "html/manual.html#idh_velmira";
  EXPECT_EQ(Urls(), (std::vector<std::string>{expected, expected}));
}

// Without a browser the manual cannot open: "?" and F1 say so in a box over
// the phone that names the manual's file, and in the log.
TEST_F(MainFormTest, HelpWithoutABrowserNamesTheManualsFile) {
  ui_.urlOpens = false;
  form_->show();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  QTest::mouseClick(form_->bHelp, Qt::LeftButton);
  QTest::keyClick(form_.get(), Qt::Key_F1);
  const std::string manual = ProgramDataDir() + "html/manual.html";
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  for (const std::string& box : boxes) {
    EXPECT_EQ(box.rfind(GetMsgText("msgNoBrowser"), 0), 0u) << box;
    EXPECT_NE(box.find(GetMsgText("msgManualIsAt") + "\n" + manual), std::string::npos) << box;
  }
  EXPECT_NE(dir_->Read("SESSION.LOG").find("No web browser could be started to show file://" + manual +
                                           "#idh_velmira; the manual is the file " + manual),
            std::string::npos)
      << dir_->Read("SESSION.LOG");
}

// A picture or logo the message cannot carry as the display shows it is
// refused when Send is pressed, before a name is asked for, with its own
// size or its first pixel of another colour; the phone stays as it was.
TEST_F(MainFormTest, APictureThatCannotGoOutIsRefusedBeforeTheSendDialogWithWhatIsWrong) {
  DirectLinkMode = true;
  SystemConfig.LinkType = ltDirectLink;
  form_->FormActivate();
  std::vector<Composition> handed;
  form_->hooks.showSendDialog = [&](const Composition& c) { handed.push_back(c); };
  dir_->Write("big.gif", art::TwoColourGif(144, 56, [](int x, int y) { return x >= 80 && y >= 30; }));
  std::string grey = art::TwoColourGif(72, 28, [](int, int) { return true; });
  grey.replace(13, 3, "\x30\x30\x30");  // the palette's black made dark grey
  dir_->Write("grey.gif", grey);
  struct Case {
    const char* file;
    std::string box;
  } cases[] = {
      {"big.gif", GetMsgText("msgBitmapTooLarge") + " This one is 144 x 56 pixels."},
      {"grey.gif", GetMsgText("msgBitmapNotBlackAndWhite") +
                       " Its first pixel of another colour is #303030, at 0,0 (counted from 0,0 at the top left)."},
  };
  form_->rbPicture->click();
  for (const Case& c : cases) {
    ui_.calls.clear();
    ui_.fileAnswers = {dir_->File(c.file)};
    QTest::mouseClick(form_->bSelectPicture, Qt::LeftButton);
    ASSERT_TRUE(Boxes().empty()) << c.file;  // shown as it is
    QTest::mouseClick(form_->bSend, Qt::LeftButton);
    EXPECT_TRUE(handed.empty()) << c.file;
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
    EXPECT_TRUE(form_->bSend->isEnabled());
  }
  form_->bClear->click();  // the sample back: it goes to the dialog
  QTest::mouseClick(form_->bSend, Qt::LeftButton);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].imageFile, ApplicationDir + "SamplePicture.gif");
}

// No skin chosen yet (a first start) is the default skin, without a word in
// the log; a skin whose picture the user put in the data folder is used.
TEST_F(MainFormTest, AnUnsetSkinIsTheDefaultAndAUsersOwnSkinPictureIsFound) {
  SystemConfig.Skin = "";
  form_->FormActivate();
  EXPECT_EQ(form_->SkinInForce(), "Graphite");
  EXPECT_EQ(dir_->Read("SESSION.LOG").find("skin"), std::string::npos) << dir_->Read("SESSION.LOG");

  std::filesystem::copy_file(ProgramDataDir() + "skin_pebble.png", dir_->File("my_phone.png"));
  TSkinRecord mine;
  ASSERT_EQ(DBGetRecord(fDB->DBSkins, "Pebble", mine), DBResult::Done);
  mine.Name = "Mine";
  mine.FileName = "my_phone.png";
  ASSERT_EQ(DBAddRecord(fDB->DBSkins, mine), DBResult::Done);
  EXPECT_EQ(form_->UseSkin("Mine"), "");
  EXPECT_EQ(form_->SkinInForce(), "Mine");
  EXPECT_FALSE(form_->iPhone->pixmap().isNull());
}

TEST_F(MainFormTest, AFirstStartOnAnEmptyStoreKeepsTheWizardsChoices) {
  LoadSystemConfig();  // no record yet, as on a first start
  ASSERT_EQ(SystemConfig.FirstRun, 0);
  int wizards = 0;
  form_->hooks.firstStartWizard = [&] {
    ++wizards;
    SystemConfig.LinkType = ltModem;
    SystemConfig.SMSCentral = "Example SMS centre (UCP)";
  };
  form_->FormActivate();
  EXPECT_EQ(wizards, 1);
  TSystemConfig stored;
  ASSERT_EQ(DBGetRecord(fDB->DBConfiguration, kSystemConfigKey, stored), DBResult::Done);
  EXPECT_EQ(stored.FirstRun, 1);
  EXPECT_EQ(stored.LinkType, ltModem);
  EXPECT_EQ(stored.SMSCentral, "Example SMS centre (UCP)");
  EXPECT_TRUE(Boxes().empty());
  // The next start finds the record: no wizard.
  LoadSystemConfig();
  MainForm again;
  again.hooks.firstStartWizard = [&] { ++wizards; };
  again.FormActivate();
  EXPECT_EQ(wizards, 1);
}

TEST_F(MainFormTest, AFirstStartWhoseChoicesCannotBeStoredSaysSo) {
  LoadSystemConfig();
  // The file's place is taken by a folder: nothing can be written there.
  std::filesystem::remove(dir_->File("System.DB"));
  std::filesystem::create_directory(dir_->File("System.DB"));
  DBCheckChanged(fDB->DBConfiguration);
  form_->hooks.firstStartWizard = [] {};
  form_->FormActivate();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find("SYSTEM"), std::string::npos) << Boxes()[0];
  EXPECT_NE(dir_->Read("SESSION.LOG").find("System.DB: " + Boxes()[0]), std::string::npos);
}

}  // namespace
