#pragma once
// The parts of the phone window that the plain widgets do not offer: the
// transparent key shapes, the phone picture that moves the window and opens
// the about box, the images with the file they show, and the display's
// labels whose texts come from the program rather than the language file,
// and the about box's web link.
#include <QLabel>
#include <QPoint>
#include <QWidget>
#include <string>

class ImagesAhead;

// A transparent area over a key of the phone picture; a left press is the key.
class KeyShape : public QWidget {
  Q_OBJECT
 public:
  // hint: the key's character or its function ("Send", ...).
  KeyShape(const QString& name, const QString& hint, QWidget* parent);
  const QString& Hint() const { return hint_; }
  void SetHint(const QString& hint);
  // What a left press does (also the press action of its accessible button).
  Q_INVOKABLE void Press();

 signals:
  void pressed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  // A function key's tool tip is its hint in the current language: its
  // accessible name follows it.
  bool event(QEvent* event) override;

 private:
  QString hint_;
};

// The phone picture: dragging it moves the window, a double click asks for the about box.
class PhoneImage : public QLabel {
  Q_OBJECT
 public:
  explicit PhoneImage(QWidget* parent);

 signals:
  void doubleClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QPoint pressPoint_;
};

// A picture or logo on the display; its hint is the path of the file it shows.
class ImageBox : public QLabel {
  Q_OBJECT
 public:
  ImageBox(const QString& name, const QString& accessibleName, QWidget* parent);
  // Loads the file; false (nothing changed) when it is no picture.
  // The file's image (from ahead when it was decoded there).
  bool LoadFile(const std::string& path, ImagesAhead* ahead = nullptr);
  const std::string& HintPath() const { return path_; }

 private:
  std::string path_;
};

// A label whose text the program sets (counter, sending status): the window
// translator leaves it alone.
class DisplayLabel : public QLabel {
  Q_OBJECT
 public:
  DisplayLabel(const QString& name, QWidget* parent);
};

// A web address on a label: a left click, or a screen reader's press, opens it.
class LinkLabel : public DisplayLabel {
  Q_OBJECT
 public:
  LinkLabel(const QString& name, QWidget* parent);
  Q_INVOKABLE void Press();

 signals:
  void pressed();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};
