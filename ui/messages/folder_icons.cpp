/*
 * Paints the 16×16 icons of the message folder tree onto transparent pixmaps. Picture 0 shows the
 * store as two envelopes, pictures 1 to 4 mark an envelope for Inbox, Outbox, Sent and Failed, and
 * 5 and 6 draw a closed and an open folder. FolderNodeIcon uses the node index itself as the
 * picture number for nodes from kRootNode up to kFoldersNode, and gives every other node a folder
 * that opens when selected.
 */
#include "ui/messages/folder_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "ui/messages/folder_tree_file.h"

namespace {

constexpr int kSize = 16;

QPixmap Canvas() {
  QPixmap pixmap(kSize, kSize);
  // A new QPixmap's contents are undefined, so it is cleared to let the tree's background show
  // around the drawing.
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// An envelope: the message store itself and, with a mark, the fixed folders.
void Envelope(QPainter& p, const QColor& paper) {
  p.setPen(QPen(QColor(70, 70, 70), 1));
  p.setBrush(paper);
  p.drawRect(1, 3, 13, 9);
  // The two flap lines run from the top corners to meet at (8,9), inside the 13×9 body.
  p.drawLine(1, 3, 8, 9);
  p.drawLine(14, 3, 8, 9);
}

void Arrow(QPainter& p, bool down, const QColor& colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  QPainterPath path;
  if (down) {
    path.addRect(10, 7, 3, 4);
    path.moveTo(8, 11);
    path.lineTo(15, 11);
    path.lineTo(11.5, 15);
  } else {
    path.addRect(10, 11, 3, 4);
    path.moveTo(8, 11);
    path.lineTo(15, 11);
    path.lineTo(11.5, 7);
  }
  // The arrow is a stem rectangle touching a triangular head at y=11, and simplified() joins them
  // into one outline before it is filled.
  p.drawPath(path.simplified());
}

QPixmap Picture(int image) {
  QPixmap pixmap = Canvas();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, true);
  switch (image) {
    case 0:  // the store: two envelopes
      Envelope(p, QColor(255, 250, 220));
      p.translate(0, 0);
      p.setPen(QPen(QColor(70, 70, 70), 1));
      // These two lines sketch a second envelope behind the first, whose bottom and right edges
      // show at y=13 and x=15.
      p.drawLine(3, 13, 15, 13);
      p.drawLine(15, 5, 15, 13);
      break;
    case 1:  // Inbox: arrow in
      Envelope(p, Qt::white);
      Arrow(p, true, QColor(30, 130, 40));
      break;
    case 2:  // Outbox: arrow out
      Envelope(p, Qt::white);
      Arrow(p, false, QColor(30, 80, 190));
      break;
    case 3:  // Sent: a tick
      Envelope(p, Qt::white);
      p.setPen(QPen(QColor(30, 130, 40), 2));
      p.drawLine(8, 12, 10, 14);
      p.drawLine(10, 14, 15, 8);
      break;
    case 4:  // Failed: a cross
      Envelope(p, Qt::white);
      p.setPen(QPen(QColor(200, 30, 30), 2));
      p.drawLine(9, 9, 14, 14);
      p.drawLine(14, 9, 9, 14);
      break;
    case 5:  // a folder, closed
    case 6: {  // a folder, open
      const QColor back(214, 168, 50), front(246, 206, 92);
      p.setPen(QPen(QColor(140, 100, 20), 1));
      p.setBrush(back);
      p.drawRect(1, 3, 6, 3);
      p.drawRect(1, 5, 14, 9);
      p.setBrush(front);
      // Both folders share the back and the tab. The closed one covers the body with a front
      // rectangle, and the open one with a slanted flap.
      if (image == 5) {
        p.drawRect(1, 6, 14, 8);
      } else {
        QPolygonF flap;
        flap << QPointF(3, 8) << QPointF(15.5, 8) << QPointF(13, 14) << QPointF(1, 14);
        p.drawPolygon(flap);
      }
      break;
    }
    // Any other number leaves the canvas blank, giving a transparent icon.
    default: break;
  }
  return pixmap;
}

}  // namespace

QIcon FolderNodeIcon(int index) {
  QIcon icon;
  // The own-picture range ends before kFoldersNode, so the folders node and every node after it
  // get the folder pictures.
  if (index >= kRootNode && index < kFoldersNode) {
    icon.addPixmap(Picture(index), QIcon::Normal);
    icon.addPixmap(Picture(index), QIcon::Selected);
  } else {
    icon.addPixmap(Picture(5), QIcon::Normal);
    icon.addPixmap(Picture(6), QIcon::Selected);
  }
  return icon;
}
