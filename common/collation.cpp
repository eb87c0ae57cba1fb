#include "common/collation.h"

#include <QCollator>
#include <QLocale>
#include <memory>

#include "platform/qt_text.h"

int CompareInLocale(const std::string& a, const std::string& b) {
  // Making a collator is costly next to a comparison: one is kept while the
  // locale in force stays the same.
  static std::unique_ptr<QCollator> collator;
  const QLocale locale;
  if (!collator || collator->locale() != locale) {
    collator = std::make_unique<QCollator>(locale);
    collator->setCaseSensitivity(Qt::CaseInsensitive);
  }
  return collator->compare(platform::AnsiToQString(a), platform::AnsiToQString(b));
}
