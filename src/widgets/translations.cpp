#include "widgets/translations.h"

#include "store/logging.h"

#include <QCoreApplication>
#include <QTranslator>

bool Translations::install(QCoreApplication &app, QTranslator &translator, const QLocale &locale, const QString &folder)
{
    if (!translator.load(locale, Catalogue, QStringLiteral("_"), folder)) {
        qCDebug(lcApp).noquote() << "no translation for" << locale.uiLanguages() << "in" << folder;
        return false;
    }
    qCDebug(lcApp).noquote() << "translation" << translator.filePath();
    return app.installTranslator(&translator);
}
