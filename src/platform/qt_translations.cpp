/*
 * Installs or removes a single Spanish QTranslator for Qt's own texts; it is loaded the first time
 * Spanish is chosen and reused after that.
 */
#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace brindle {

bool FollowLanguageInQtTexts(UiLanguage language) {
  // One translator for the whole program, installed while Spanish is chosen.
  static QTranslator* spanish = nullptr;
  static bool installed = false;
  if (language == UiLanguage::English) {
    if (installed) QCoreApplication::removeTranslator(spanish);
    installed = false;
    return true;
  }
  if (installed) return true;
  if (!spanish) {
    // Parented to the application object. If the load fails, it is deleted and `spanish` stays
    // null, so the next Spanish call tries to load again.
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_es"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      delete t;
      return false;
    }
    spanish = t;
  }
  installed = QCoreApplication::installTranslator(spanish);
  return installed;
}

}  // namespace brindle
