/*
 * Copies the shipped sample files into the current home, adds fixture contacts, and switches to a
 * direct phone link. It then paints the main window once for each skin name, and finally the send
 * dialog. Each window is rendered through Shot, which clips to the window's mask. The previous
 * SystemConfig and DirectLinkMode are restored at the end, whatever the result.
 */
#include "tools/screenshots/phone_shots.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "common/globals.h"
#include "common/language.h"
#include "storage/databases.h"
#include "storage/message_store.h"
#include "ui/main/main_form.h"
#include "ui/program_data.h"
#include "ui/send/send_form.h"

namespace {

// The window as the desktop shows it: outside its shape is transparent.
QImage Shot(QWidget& window) {
  QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  // Painting is clipped to the window's shape, so pixels outside it keep the transparent fill. A
  // window without a mask is painted whole.
  if (!window.mask().isEmpty()) painter.setClipRegion(window.mask());
  window.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

bool Save(const QImage& image, const QString& path) {
  // A write failure names the path on standard error and returns false, so the caller can carry on
  // with the other pictures.
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

void AddFixtures() {
  for (const auto& [name, number] : {std::pair{"Anna Berger", "+4917012345678"}, {"Carlos Diaz", "+34600111222"},
                                     {"Mia Chen", "+85291234567"}}) {
    TAddressBook entry;
    entry.Name = name;
    entry.Number = number;
    DBAddRecord(fDB->DBAddressBook, entry);
  }
  SaveContactList("Team", "", {"Anna Berger", "Mia Chen"});
}

}  // namespace

bool ShootPhoneWindows(const QString& data, const QString& out) {
  SetProgramDataDir(data.toStdString());
  for (const char* file : {"SamplePicture.gif", "SampleLogo.gif", "operators.db"})
    QFile::copy(data + file, QString::fromStdString(ApplicationDir) + file);
  // This copy is restored at the end, so the callers that follow see the configuration as it was
  // before.
  const TSystemConfig saved = SystemConfig;
  SystemConfig.LinkType = ltDirectLink;  // a phone on a serial port offers every type
  DirectLinkMode = true;
  AddFixtures();

  bool ok = true;
  for (const std::string& name : skin::SkinNames()) {
    SystemConfig.Skin = name;
    // A fresh form is built for each skin after SystemConfig.Skin is set, and each is destroyed at
    // the end of the loop.
    MainForm form;
    form.FormActivate();
    form.mText->setPlainText(QStringLiteral("Hello Anna! The train is late, I will be there at 7. See you!"));
    form.ShowSendingLabel(SendingLabel::Sent, GetMsgText("m153"));
    // The skin's name is lower-cased in the file name, so a skin named X is saved as phone-x.png.
    const QString file = out + "phone-" + QString::fromStdString(name).toLower() + ".png";
    ok = Save(Shot(form), file) && ok;
  }
  SendForm send;
  send.Prepare(Composition{}, true);
  send.FormActivate();
  send.cbRecipients->setCurrentText(QStringLiteral("Anna Berger"));
  // The dialog is sized to its contents after the recipient is set, before it is rendered.
  send.adjustSize();
  ok = Save(Shot(send), out + "send-dialog.png") && ok;
  SystemConfig = saved;
  DirectLinkMode = false;
  return ok;
}
