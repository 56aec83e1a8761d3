#include "settings/settings.h"

#include "store/fields.h"
#include "store/logging.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString ensureDir(const QString &path)
{
    QDir().mkpath(path); // a failure shows up in the file operation that follows
    return path;
}

QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

Settings::Settings(QObject *parent)
    : QObject(parent)
{
}

void Settings::initPaths(const QString &settingsFileName)
{
    m_appDataDir = withSlash(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    m_documentsDir = withSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    m_file.setPath(dataDir() + settingsFileName);
}

QString Settings::dataDir() const
{
    return ensureDir(m_appDataDir + QStringLiteral("data/"));
}

QString Settings::backupDir() const
{
    return ensureDir(m_appDataDir + QStringLiteral("backup/"));
}

QString Settings::exportDir() const
{
    return ensureDir(m_documentsDir + QStringLiteral("VorelStudio/export/"));
}

bool Settings::readSettings()
{
    qCDebug(lcSettings).noquote() << "readSettings" << '"' + m_file.path() + '"';
    StoredObject root;
    const bool opened = m_file.read(root);
    if (opened)
        readStored(root);
    else
        m_machineAutoconnect = true;
    if (m_operatorName.trimmed().isEmpty())
        m_operatorName = QStringLiteral("noname");
    return opened;
}

bool Settings::saveSettings()
{
    qCDebug(lcSettings).noquote() << "saveSettings" << '"' + m_file.path() + '"';
    QJsonObject root;
    writeJson(root);
    return m_file.write(root);
}

void Settings::writeJson(QJsonObject &object) const
{
    object.insert(QLatin1StringView("geometry"), QString::fromLatin1(m_geometry.toHex()));
    object.insert(QLatin1StringView("machineIP"), m_machineIP);
    object.insert(QLatin1StringView("machineAutoconnect"), m_machineAutoconnect ? QStringLiteral("1") : QStringLiteral("0"));
    object.insert(QLatin1StringView("presetsGenuine"), QString::number(m_presetsGenuine));
    object.insert(QLatin1StringView("programsGenuine"), m_programsGenuine ? QStringLiteral("1") : QStringLiteral("0"));
    object.insert(QLatin1StringView("operator"), QJsonObject{{QStringLiteral("typ"), m_operatorName}});
    object.insert(QLatin1StringView("dailyBackups"), m_dailyBackups ? QStringLiteral("1") : QStringLiteral("0"));
    object.insert(QLatin1StringView("backupsKept"), QString::number(m_backupsKept));
}

void Settings::readJson(const QJsonObject &object)
{
    readStored(StoredObject::fromJson(object));
}

void Settings::readStored(const StoredObject &object)
{
    QString text;
    if (Fields::readText(object, QLatin1StringView("geometry"), text))
        m_geometry = QByteArray::fromHex(text.toLatin1()); // skips what is not a hex digit
    Fields::readText(object, QLatin1StringView("machineIP"), m_machineIP);
    if (Fields::readText(object, QLatin1StringView("machineAutoconnect"), text)) {
        bool ok = false;
        const int value = text.toInt(&ok, 10);
        m_machineAutoconnect = ok && value != 0;
    }
    if (Fields::readText(object, QLatin1StringView("presetsGenuine"), text))
        m_presetsGenuine = text == QLatin1StringView("2") ? 2 : text == QLatin1StringView("1") ? 1 : 0;
    if (Fields::readText(object, QLatin1StringView("programsGenuine"), text))
        m_programsGenuine = text == QLatin1StringView("1");
    if (Fields::readText(object, QLatin1StringView("dailyBackups"), text)) {
        bool ok = false;
        const int value = text.toInt(&ok, 10);
        m_dailyBackups = ok && value != 0;
    }
    if (Fields::readText(object, QLatin1StringView("backupsKept"), text)) {
        bool ok = false;
        const int count = text.toInt(&ok, 10);
        if (ok && count >= MinBackupsKept && count <= MaxBackupsKept)
            m_backupsKept = count;
        else
            qCWarning(lcSettings) << "backupsKept" << text.left(20) << "is not a number from" << MinBackupsKept
                                  << "to" << MaxBackupsKept << "- keeping" << m_backupsKept;
    }
    if (const StoredObject *operatorObject = object.object(QLatin1StringView("operator")))
        Fields::readText(*operatorObject, QLatin1StringView("typ"), m_operatorName);
}
