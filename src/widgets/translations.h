#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;
class QTranslator;

// The application's texts in the operator's language: "VorelStudio_<language>.qm", built from
// i18n/ into the resources under ":/i18n". Without a catalogue for the language the designed
// English texts stay.
namespace Translations {

inline constexpr QLatin1StringView Catalogue{"VorelStudio"};
inline constexpr QLatin1StringView Folder{":/i18n"};

// Loads the catalogue that best fits the locale's languages (de_AT falls back to de) from
// `folder` and installs it; false, and nothing installed, when none fits.
bool install(QCoreApplication &app, QTranslator &translator, const QLocale &locale, const QString &folder = Folder);

} // namespace Translations
