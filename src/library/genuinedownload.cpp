#include "library/genuinedownload.h"

#include "library/presetbase.h"
#include "store/storedobject.h"

#include <QCoreApplication>

namespace GenuineDownload {

QUrl defaultUrl()
{
    return QUrl(QStringLiteral("https://www.vorel.example/info/genpresets.dat"));
}

QUrl chooseUrl(const QString &optionValue, const QString &variableValue)
{
    const QString chosen = !optionValue.isEmpty() ? optionValue : variableValue;
    if (chosen.isEmpty())
        return defaultUrl();
    const QUrl url(chosen, QUrl::StrictMode);
    return url.isValid() && !url.isRelative() ? url : QUrl();
}

QUrl fromEnvironment()
{
    return chooseUrl(QString(), qEnvironmentVariable(UrlVariable));
}

QString takeInto(PresetBase &base, const QByteArray &body)
{
    if (body.isEmpty())
        return QCoreApplication::translate("GenuineDownload", "the answer was empty");
    bool damaged = false;
    const StoredObject root = StoredObject::decode(body, &damaged);
    if (damaged)
        return QCoreApplication::translate("GenuineDownload", "the answer is not a preset file");
    const QList<StoredObject> *presets = root.array(QLatin1StringView("presets"));
    if (!presets)
        return QCoreApplication::translate("GenuineDownload", "the answer holds no presets");
    // An empty list would wipe the Genuine base: no server means that.
    if (presets->isEmpty())
        return QCoreApplication::translate("GenuineDownload", "the file holds no presets");
    base.readStored(root);
    return {};
}

} // namespace GenuineDownload
