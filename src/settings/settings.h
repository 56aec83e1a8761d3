#pragma once

#include "store/datafile.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

// What the application remembers between runs that is not a database, and the per-user folders.
class Settings : public QObject
{
    Q_OBJECT

public:
    explicit Settings(QObject *parent = nullptr);

    // Computes the folders from the platform's standard locations; the settings file becomes
    // dataDir() + fileName. Reads nothing.
    void initPaths(const QString &settingsFileName);
    // Each creates its folder (with missing parents) when needed; the path ends with "/".
    QString dataDir() const;
    QString backupDir() const;
    QString exportDir() const;
    QString settingsPath() const { return m_file.path(); }
    void setDamageReport(DamageReport *report) { m_file.setDamageReport(report); }

    bool readSettings();
    bool saveSettings();
    void writeJson(QJsonObject &object) const;
    void readJson(const QJsonObject &object);
    // Takes the keys of a decoded settings file; what readSettings does once the file is read.
    void readStored(const StoredObject &object);

    QString operatorName() const { return m_operatorName; }
    void setOperatorName(const QString &name) { m_operatorName = name; }
    QByteArray geometry() const { return m_geometry; }
    void setGeometry(const QByteArray &geometry) { m_geometry = geometry; }
    int presetsGenuine() const { return m_presetsGenuine; }
    void setPresetsGenuine(int selector) { m_presetsGenuine = selector; }
    bool programsGenuine() const { return m_programsGenuine; }
    void setProgramsGenuine(bool general) { m_programsGenuine = general; }
    QString machineIP() const { return m_machineIP; }
    void setMachineIP(const QString &ip) { m_machineIP = ip; }
    bool machineAutoconnect() const { return m_machineAutoconnect; }
    void setMachineAutoconnect(bool on) { m_machineAutoconnect = on; }
    bool dailyBackups() const { return m_dailyBackups; }
    void setDailyBackups(bool on) { m_dailyBackups = on; }
    static constexpr int MinBackupsKept = 1;
    static constexpr int MaxBackupsKept = 365;
    int backupsKept() const { return m_backupsKept; }
    void setBackupsKept(int count) { m_backupsKept = qBound(MinBackupsKept, count, MaxBackupsKept); }

private:
    QString m_operatorName;
    QByteArray m_geometry;
    int m_presetsGenuine = 0;
    bool m_programsGenuine = false;
    QString m_machineIP;
    // What a first start gives; a file that lacks the key keeps it.
    bool m_machineAutoconnect = true;
    // A file written before these keys existed keeps them on, 14.
    bool m_dailyBackups = true;
    int m_backupsKept = 14;
    QString m_appDataDir;
    QString m_documentsDir;
    DataFile m_file;
};
