/*
 * Shows the given UTF-8 text in a modal information box under the add-in's title, blocking until
 * OK is pressed.
 */
#include "addin/message_box.h"

#include <QMessageBox>

namespace dorvane {

void ShowAddinMessage(const std::string& utf8Text) {
  QMessageBox box(QMessageBox::Information, kBoxTitle, QString::fromStdString(utf8Text), QMessageBox::Ok);
  box.setObjectName("AddinMessage");
  box.setAccessibleName(kBoxTitle);
  box.exec();
}

}  // namespace dorvane
