#pragma once
// Translates the captions and hints of a Qt window through the translator,
// under keys built from objectNames: "<container>-><control>->Caption" and
// "...->Hint", "<window>->Caption", "<tab page>->Caption", menu items under
// the window's name, popup items under the popup menu's name. The kinds of
// controls are those of control_kinds.h.
#include <QList>
#include <string>

class QAction;
class QComboBox;
class QMenu;
class QWidget;
class TLanguage;

// The window's (or tab page's) caption, its main menu, and every control it
// holds, walking panels, group boxes, tab widgets and tab pages. A container
// without an objectName only arranges its controls: they belong to the
// container around it. When a language choice is given it is refilled with
// the language names of the file, in column order.
void TranslateForm(TLanguage& language, QWidget* container, QComboBox* languageChoice = nullptr);
// One control's caption (buttons, labels, check boxes, radio buttons, radio
// groups) and, when it shows hints, its tool tip; unnamed controls have no key.
// Its accessible name follows: one given with SetTranslatedName is
// translated under "<control>->AccessibleName", one that said the caption or
// the hint says the new one.
void TranslateControl(TLanguage& language, const std::string& section, QWidget* control);
// Menu items three levels deep, keyed under the window's name.
void TranslateMenu(TLanguage& language, const std::string& windowName,
                   const QList<QAction*>& items);
// The top-level items of a popup menu, keyed under the menu's objectName.
void TranslatePopupMenu(TLanguage& language, QMenu* popupMenu);

// The same with the program's translator; nothing happens without one.
void TranslateForm(QWidget* container, QComboBox* languageChoice = nullptr);
void TranslatePopupMenu(QMenu* popupMenu);
