/*
 * Walks a window's widget tree and replaces captions, hints, accessible names and menu texts with
 * the translator's text for keys built from objectNames. TranslateForm takes a named window or tab
 * page's own caption under section "<name>", key "Caption", then its direct menu bar, then
 * TranslateChildren. TranslateChildren hands leaves to TranslateControl, recurses into unnamed
 * containers within the same section, and calls TranslateForm again for named ones, so each named
 * container opens a section of its own. Every lookup goes through TranslateText, which passes the
 * current text along in ANSI.
 */
#include "ui/controls/form_translator.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include "common/language.h"
#include "ui/controls/control_kinds.h"
#include "platform/qt_text.h"

namespace {

// The translator speaks ANSI with CR LF line breaks; Qt wants Unicode and LF.
QString TranslateText(TLanguage& language, const std::string& section, const std::string& key,
                      const QString& current) {
  std::string text = language.Translate(section, key, platform::QStringToAnsi(current));
  QString result = platform::AnsiToQString(text);
  // Line breaks are converted only after decoding; a lone CR stays as it is.
  result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return result;
}

std::string NameOf(const QObject* object) { return platform::QStringToAnsi(object->objectName()); }

std::string ActionName(const QAction* action) {
  // An action with its own name, or one without a submenu, is keyed by its own objectName. An
  // unnamed action that opens a submenu takes the submenu's name instead.
  if (!action->objectName().isEmpty() || !action->menu()) return NameOf(action);
  return NameOf(action->menu());
}

void TranslateMenuLevel(TLanguage& language, const std::string& section,
                        const QList<QAction*>& items, int levelsLeft) {
  for (QAction* item : items) {
    if (item->isSeparator()) continue;
    const std::string name = ActionName(item);
    // An unnamed item keeps its text, but its submenu is still walked.
    if (!name.empty()) {
      item->setText(TranslateText(language, section, name + "->Caption", item->text()));
    }
    // levelsLeft counts this level too. Starting from 3, the bar's items (3), their submenus'
    // items (2) and one level below those (1) are translated; deeper items are not.
    if (levelsLeft > 1 && item->menu()) {
      TranslateMenuLevel(language, section, item->menu()->actions(), levelsLeft - 1);
    }
  }
}

// Every '&' goes, so "&File" compares as "File".
QString WithoutAccelerator(QString caption) { return caption.remove(QLatin1Char('&')); }

// A name given in English is translated under the control's key; a name
// that said the control's caption or hint says the translated one.
void TranslateAccessibleName(TLanguage& language, const std::string& section, QWidget* control,
                             const QString& oldCaption, const QString& oldHint) {
  const QString name = control->accessibleName();
  // The order decides: the translated-name mark wins, then a match with the old caption, then a
  // match with the old hint. For example, name "Save" with old caption "&Save" becomes the new
  // caption without its '&'.
  if (HasTranslatedName(control)) {
    control->setAccessibleName(
        TranslateText(language, section, NameOf(control) + "->AccessibleName", name));
  } else if (!name.isEmpty() && !oldCaption.isEmpty() && name == WithoutAccelerator(oldCaption)) {
    control->setAccessibleName(WithoutAccelerator(CaptionOf(control, KindOf(control))));
  } else if (!name.isEmpty() && !oldHint.isEmpty() && name == oldHint) {
    // This is the tool tip now set, which is translated only when the control shows hints.
    control->setAccessibleName(control->toolTip());
  }
}

void TranslateChildren(TLanguage& language, const std::string& section, QWidget* container) {
  if (auto* tabs = qobject_cast<QTabWidget*>(container)) {
    // Its controls are its pages, not the internal stack and tab bar. An
    // unnamed page only arranges its controls, like any unnamed container.
    for (int i = 0; i < tabs->count(); ++i) {
      QWidget* page = tabs->widget(i);
      if (page->objectName().isEmpty()) {
        TranslateChildren(language, section, page);
      } else {
        // A named page becomes its own section, and TranslateForm translates its tab text there.
        TranslateForm(language, page);
      }
    }
    return;
  }
  for (QObject* child : container->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || widget->isWindow()) continue;  // owned windows translate themselves
    ControlKind kind = KindOf(widget);
    // Non-containers include RadioGroup and Other; TranslateControl skips them when they are
    // unnamed.
    if (!IsContainer(kind)) {
      TranslateControl(language, section, widget);
    } else if (widget->objectName().isEmpty()) {
      TranslateChildren(language, section, widget);
    } else {
      // The container's accessible name is keyed in the outer section. With empty old texts, only
      // the marked case can apply.
      if (HasTranslatedName(widget)) TranslateAccessibleName(language, section, widget, QString(), QString());
      TranslateForm(language, widget);
    }
  }
}

}  // namespace

void TranslateForm(TLanguage& language, QWidget* container, QComboBox* languageChoice) {
  const std::string name = NameOf(container);
  ControlKind kind = KindOf(container);
  // A named Panel or GroupBox keeps its caption but still opens a section for its controls. An
  // unnamed container's controls use an empty section.
  if ((kind == ControlKind::Window || kind == ControlKind::TabPage) && !name.empty()) {
    SetCaption(container, kind,
               TranslateText(language, name, "Caption", CaptionOf(container, kind)));
  }
  if (kind == ControlKind::Window && !name.empty()) {
    // Only a menu bar that is a direct child is found.
    if (auto* menuBar = container->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) {
      TranslateMenu(language, name, menuBar->actions());
    }
  }
  TranslateChildren(language, name, container);
  if (languageChoice) {
    // The old entries are dropped before the list is refilled, in the order GetLanguageList
    // returns.
    languageChoice->clear();
    for (const std::string& languageName : language.GetLanguageList()) {
      languageChoice->addItem(platform::AnsiToQString(languageName));
    }
  }
}

void TranslateControl(TLanguage& language, const std::string& section, QWidget* control) {
  const std::string name = NameOf(control);
  if (name.empty()) return;
  ControlKind kind = KindOf(control);
  // Both texts are taken before anything changes, so the accessible name is compared with the
  // untranslated ones.
  const QString oldCaption = CaptionOf(control, kind);
  const QString oldHint = control->toolTip();
  if (HasTranslatedCaption(kind)) {
    SetCaption(control, kind,
               TranslateText(language, section, name + "->Caption", CaptionOf(control, kind)));
  }
  if (ShowsHint(control)) {
    control->setToolTip(TranslateText(language, section, name + "->Hint", control->toolTip()));
  }
  TranslateAccessibleName(language, section, control, oldCaption, oldHint);
}

void TranslateMenu(TLanguage& language, const std::string& windowName,
                   const QList<QAction*>& items) {
  TranslateMenuLevel(language, windowName, items, 3);
}

void TranslatePopupMenu(TLanguage& language, QMenu* popupMenu) {
  // The popup's objectName is the section; items of its submenus are not translated.
  TranslateMenuLevel(language, NameOf(popupMenu), popupMenu->actions(), 1);
}

void TranslateForm(QWidget* container, QComboBox* languageChoice) {
  // Language is a pointer; while it is null, nothing is translated.
  if (Language) TranslateForm(*Language, container, languageChoice);
}

void TranslatePopupMenu(QMenu* popupMenu) {
  if (Language) TranslatePopupMenu(*Language, popupMenu);
}
