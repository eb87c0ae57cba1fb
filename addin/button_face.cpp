/*
 * Draws the add-in's 32 by 32 button picture with QPainter: a blue speech bubble with "SMS" in
 * white. It also converts any image into the client's face picture, a row-major array of ARGB
 * pixels with its width and height.
 */
#include "addin/button_face.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace dorvane {

QImage ButtonFaceImage() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath bubble;
  bubble.addRoundedRect(QRectF(1.5, 3.5, 29, 19), 5, 5);
  QPainterPath tail;
  tail.moveTo(8, 21);
  tail.lineTo(6, 29);
  tail.lineTo(15, 21);
  tail.closeSubpath();
  p.setPen(QPen(QColor(0x1F, 0x4E, 0x9A), 1.2));
  p.setBrush(QColor(0x3A, 0x7B, 0xD5));
  // Uniting the rounded rectangle and the tail into one path makes the outline run round both as a
  // single shape, with no line where the tail joins.
  p.drawPath(bubble.united(tail));
  QFont font("DejaVu Sans");
  font.setPixelSize(9);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(1.5, 3.5, 29, 19), Qt::AlignCenter, "SMS");
  return image;
}

mailclient::FacePicture ToFacePicture(const QImage& image) {
  // Converting first makes each scan line hold 32-bit QRgb values, so whole rows can be copied
  // straight in.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  mailclient::FacePicture picture;
  picture.width = argb.width();
  picture.height = argb.height();
  picture.argb.reserve(static_cast<size_t>(argb.width() * argb.height()));
  for (int y = 0; y < argb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    picture.argb.insert(picture.argb.end(), row, row + argb.width());
  }
  return picture;
}

}  // namespace dorvane
