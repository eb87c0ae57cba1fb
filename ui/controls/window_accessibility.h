#pragma once
// What a screen reader sees of the program's own kinds of controls, and what
// its actions do. Qt's defaults fall short in these places:
// - a window made from a plain QWidget (the phone, the configuration window)
//   would be a client area, which a reader neither lists nor announces;
// - Qt's Toggle of a radio button or check box only flips its state, so the
//   code a click runs (the type display, the protocol's rows) never ran;
// - a widget that acts on a left press without being a button (the key
//   shapes, the about box's web link) would offer no action at all;
// - a status bar would be read by a fixed name, not by the count it shows;
// - a pop-up menu is no child of the application, so its entries could not
//   be found, and their press would run a modal dialog inside the call;
// - the Toggle of a combo box's item selects it in the hidden list only,
//   and the combo box keeps its old choice.
// The factories are installed once; installing again does nothing.
#include <QAccessible>

class QLabel;
class QWidget;

void InstallAccessibility();

// A plain QWidget window that a reader reports as a window.
void ReportAsWindow(QWidget* window);
// A widget with an invokable Press() slot, reported in the given role with
// a Press action that calls it, later from the event loop (as a button's
// animated click: what it opens may be modal, and the reader waits for the
// action's answer).
void ReportAsPressable(QWidget* widget, QAccessible::Role role);
// A status bar read as the text its label shows ("3 entries"), whatever
// code sets that text.
void ReportAsStatusText(QWidget* statusBar, QLabel* text);
