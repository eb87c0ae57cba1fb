// What a screen reader does on the phone and in the about box reaches the
// code a click reaches, and what it says follows the language.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>

#include "common/language.h"
#include "platform/qt_text.h"
#include "tests/ui/ui_fixture.h"
#include "ui/main/about_form.h"
#include "ui/main/main_form.h"

namespace {

QAccessibleInterface* Accessible(QObject* object) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
  EXPECT_NE(a, nullptr);
  return a;
}

// The action a screen reader runs, by name, as the accessibility bus runs it.
void DoAction(QObject* object, const QString& action) {
  QAccessibleActionInterface* actions = Accessible(object)->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(action)) << actions->actionNames().join(",").toStdString();
  actions->doAction(action);
}

class ScreenReaderTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    form_ = std::make_unique<MainForm>();
    form_->FormActivate();
  }
  void TearDown() override {
    form_.reset();
    UiTest::TearDown();
  }
  void Toggle(QRadioButton* radio) {
    DoAction(radio, QAccessibleActionInterface::toggleAction());
    QTRY_VERIFY(radio->isChecked());
    EXPECT_TRUE(Accessible(radio)->state().checked);
  }
  bool Shown(QWidget* w) const { return w->isVisibleTo(form_.get()); }
  std::unique_ptr<MainForm> form_;
};

TEST_F(ScreenReaderTest, ATypeToggledByAScreenReaderChangesTheDisplayAsAClickDoes) {
  DirectLinkMode = true;  // every type is enabled
  form_->FormActivate();
  EXPECT_EQ(Accessible(form_->rbLogo)->role(), QAccessible::RadioButton);
  EXPECT_EQ(Accessible(form_->rbLogo)->text(QAccessible::Name), "Logo");

  Toggle(form_->rbLogo);
  EXPECT_FALSE(Shown(form_->mText));
  EXPECT_TRUE(Shown(form_->cbOperator));  // the operators to choose from for Send
  EXPECT_TRUE(Shown(form_->pLogo));

  Toggle(form_->rbText);
  form_->mText->setPlainText(QString(300, u'a'));
  Toggle(form_->rbFlash);
  EXPECT_EQ(form_->MemoLimit(), 140);
  EXPECT_EQ(form_->mText->toPlainText().size(), 140);  // what Send hands over is what the display shows
  EXPECT_EQ(form_->CurrentComposition().text.size(), 140u);
  EXPECT_EQ(form_->lInfo->text(), "140 characters ");
}

// A message set in the display by a screen reader (speech input, an
// on-screen keyboard: the bus replaces the whole text) meets the code page as
// typing does; a refused one leaves the message and its counter as they were.
TEST_F(ScreenReaderTest, AMessageSetByAScreenReaderMeetsTheCodePageAndTheCounterFollows) {
  DirectLinkMode = true;  // a flash message: one part of 140 characters
  form_->FormActivate();
  Toggle(form_->rbFlash);
  QAccessibleInterface* display = Accessible(form_->mText);
  ASSERT_NE(display->editableTextInterface(), nullptr);
  const struct {
    const char* name;
    QString value;
    QString shown;
    const char* counter;
  } cases[] = {
      {"letters of the code page", QString::fromUtf8("Gr\u00fc\u00dfe, Zo\u00eb"), QString::fromUtf8("Gr\u00fc\u00dfe, Zo\u00eb"),
       "10 characters "},
      {"a Cyrillic word", QString::fromUtf8("\u041F\u0440\u0438\u0432\u0435\u0442"), "Hi there", "8 characters "},
      {"a Cyrillic letter among others", QString::fromUtf8("Hi \u0416 there"), "Hi there", "8 characters "},
      {"more than the message holds", QString(200, u'b'), QString(140, u'b'), "140 characters "},
  };
  for (const auto& c : cases) {
    form_->mText->setPlainText("Hi there");
    display->editableTextInterface()->replaceText(0, display->textInterface()->characterCount(), c.value);
    QApplication::processEvents();
    EXPECT_EQ(form_->mText->toPlainText().toStdString(), c.shown.toStdString()) << c.name;
    EXPECT_EQ(form_->lInfo->text().toStdString(), c.counter) << c.name;
    EXPECT_EQ(form_->CurrentComposition().text, platform::QStringToAnsi(c.shown)) << c.name;
  }
  EXPECT_NE(form_->mText->property("refusalHint").toString().indexOf("Cyrillic"), -1);
}

TEST_F(ScreenReaderTest, NamesAndTheCounterFollowTheLanguage) {
  const std::string shipped = dir_->Read("language.csv");
  AboutForm about;
  Language->SetLanguage(2);
  form_->Retranslate();
  about.FormActivate();
  const struct {
    QWidget* control;
    const char* german;
  } cases[] = {
      {form_->findChild<KeyShape*>("sSend"), "Senden"},
      {form_->findChild<KeyShape*>("sClear"), "Anzeige löschen"},
      {form_->findChild<KeyShape*>("sQuit"), "Beenden"},
      {form_->findChild<KeyShape*>("sHash"), "#"},
      {form_->Panel, "Anzeige"},
      {form_->mText, "Nachricht"},
      {form_->bHelp, "Hilfe"},
      {form_->iPhone, "Telefon"},
      {form_->pPicture, "Bild"},
      {form_->bSend, "Senden"},
      {form_->rbGroupLogo, "Gr.-Logo"},
      {form_->cbOperator, "Wählen Sie IHREN Netzbetreiber"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Accessible(c.control)->text(QAccessible::Name), QString::fromUtf8(c.german))
        << c.control->objectName().toStdString();
  EXPECT_EQ(Accessible(form_->lInfo)->text(QAccessible::Name), "1:0 Zeichen ");

  Language->SetLanguage(1);
  form_->Retranslate();
  EXPECT_EQ(Accessible(form_->findChild<KeyShape*>("sClear"))->text(QAccessible::Name), "Clear Screen");
  EXPECT_EQ(Accessible(form_->mText)->text(QAccessible::Name), "Message");
  EXPECT_EQ(form_->lInfo->text(), "1:0 characters ");
  // Every key the windows ask for is in the shipped file, in both languages.
  EXPECT_EQ(dir_->Read("language.csv"), shipped);
}

// Every caption of the display fits its control, in both languages.
TEST_F(ScreenReaderTest, NoCaptionOfTheDisplayIsCut) {
  for (int language : {1, 2}) {
    Language->SetLanguage(language);
    form_->Retranslate();
    form_->ShowSendingLabel(SendingLabel::Failed, GetMsgText("m154"));
    for (QRadioButton* b : form_->Panel->findChildren<QRadioButton*>())
      EXPECT_LE(b->sizeHint().width(), b->width()) << language << " " << b->text().toStdString();
    EXPECT_LE(form_->lSending->sizeHint().width(), form_->lSending->width())
        << language << " " << form_->lSending->text().toStdString();
    EXPECT_LE(form_->lSending->geometry().right(), form_->lInfo->x());
  }
}

TEST_F(ScreenReaderTest, TheAboutBoxsWebLinkIsPressedLikeAClick) {
  AboutForm about;
  about.FormActivate();
  QAccessibleInterface* link = Accessible(about.lWebSite);
  EXPECT_EQ(link->role(), QAccessible::Link);
  EXPECT_EQ(link->text(QAccessible::Name), "https://www.kzq-software.example/");
  DoAction(about.lWebSite, QAccessibleActionInterface::pressAction());
  QTRY_COMPARE(Urls().size(), size_t{1});
  EXPECT_EQ(Urls()[0], "https://www.kzq-software.example/");
}

}  // namespace
