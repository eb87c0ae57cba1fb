/*
 * Builds the about dialog in code as a column of centred labels above an OK button, and fills in
 * its changing texts each time it is shown. showEvent calls FormActivate before the base class
 * shows the dialog, so the translation, the version line and the maker's addresses from about.ini
 * are in place on every showing. The web-site label emits pressed, which opens the stored address
 * in a browser.
 */
#include "ui/main/about_form.h"

#include <QShortcut>
#include <QVBoxLayout>

#include "common/globals.h"
#include "ui/controls/form_translator.h"
#include "platform/qt_text.h"
#include "platform/core/profile_file.h"
#include "platform/ui_services.h"
#include "ui/help/help_topics.h"
#include "ui/main/phone_parts.h"
#include "ui/program_data.h"

// The version comes from a macro defined for the build.
std::string ProgramVersion() { return VELMIRA_VERSION; }

AboutForm::AboutForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fAbout"));
  setWindowTitle(QStringLiteral("About"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto label = [this](const char* name, const QString& caption) {
    auto* l = new QLabel(caption, this);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    return l;
  };
  // Texts the program sets itself are no captions of the language file.
  auto display = [this](const char* name) {
    auto* l = new DisplayLabel(QString::fromLatin1(name), this);
    l->setAlignment(Qt::AlignCenter);
    return l;
  };
  AppLabel = display("AppLabel");
  QFont big = AppLabel->font();
  // 1.8 times the default size, so 9 pt becomes 16.2 pt.
  big.setPointSizeF(big.pointSizeF() * 1.8);
  big.setBold(true);
  AppLabel->setFont(big);
  VerLabel = display("VerLabel");
  Label1 = label("Label1", QStringLiteral("Velmira! is made by"));
  Label2 = label("Label2", QStringLiteral("KZQ Software"));
  QFont bold = Label2->font();
  bold.setBold(true);
  Label2->setFont(bold);
  lEMail = display("lEMail");
  // The e-mail address can be selected and copied with the mouse, but not edited or followed.
  lEMail->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Label6 = label("Label6", QStringLiteral("Ask us about our other products"));
  Label5 = label("Label5", QStringLiteral("or visit our web site:"));
  lWebSite = new LinkLabel(QStringLiteral("lWebSite"), this);
  lWebSite->setAlignment(Qt::AlignCenter);
  QFont link = lWebSite->font();
  link.setUnderline(true);
  lWebSite->setFont(link);
  QPalette blue = lWebSite->palette();
  // Underlined and blue, so the label reads as a link.
  blue.setColor(QPalette::WindowText, Qt::blue);
  lWebSite->setPalette(blue);
  connect(lWebSite, &LinkLabel::pressed, this, &AboutForm::lWebSiteClick);
  bOK = new QPushButton(QStringLiteral("&OK"), this);
  bOK->setObjectName(QStringLiteral("bOK"));
  // As the default button, Enter closes the dialog through accept.
  bOK->setDefault(true);
  connect(bOK, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  for (QWidget* w : std::initializer_list<QWidget*>{AppLabel, VerLabel, Label1, Label2, lEMail, Label6, Label5, lWebSite})
    layout->addWidget(w);
  layout->addSpacing(8);
  layout->addWidget(bOK, 0, Qt::AlignHCenter);

  auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
  // HelpTopic is read when F1 fires; FormActivate has set it to the about topic by then.
  connect(helpKey, &QShortcut::activated, this, [] { help::OpenHelp(ProgramDataDir(), HelpTopic); });
}

void AboutForm::showEvent(QShowEvent* event) {
  // Filled in before the base show, so the first paint already has the texts.
  FormActivate();
  QDialog::showEvent(event);
}

void AboutForm::FormActivate() {
  HelpTopic = help::kAboutTopic;
  // The translated captions come first, then the texts the program sets itself.
  TranslateForm(this);
  AppLabel->setText(QString::fromStdString(kAppTitle));
  VerLabel->setText(QStringLiteral("Version ") + QString::fromStdString(ProgramVersion()));
  // about.ini is read anew at every showing; a missing key gives an empty string, so its line
  // stays blank.
  const platform::ProfileFile maker(ProgramDataDir() + "about.ini");
  lEMail->setText(platform::AnsiToQString(maker.GetString("About", "EMail", "")));
  // Kept in its raw form for OpenInBrowser, while the label shows the converted text.
  webSite_ = maker.GetString("About", "WebSite", "");
  lWebSite->setText(platform::AnsiToQString(webSite_));
  // The accessible name tracks the shown address, so a reader announces the address itself.
  lWebSite->setAccessibleName(lWebSite->text());
}

void AboutForm::lWebSiteClick() {
  // An empty address, such as one from a missing WebSite key, makes a press do nothing.
  if (!webSite_.empty()) help::OpenInBrowser(webSite_, this);
}
