#include "settings/backup.h"

#include "clients/clientbase.h"
// The sessions and sequencers first: the slots' inline accessors need them whole.
#include "devices/vorel.h"
#include "work/sequencer.h"
#include "devices/deviceslots.h"
#include "devices/machinelist.h"
#include "library/presetbase.h"
#include "library/programbase.h"
#include "settings/settings.h"
#include "store/logging.h"
#include "work/worklist.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QSaveFile>

namespace {

const QString kVersion = QStringLiteral("Version");
const QString kClients = QStringLiteral("Clients");
const QString kHistory = QStringLiteral("History");
const QString kFileName = QStringLiteral("FileName");
const QString kPrograms = QStringLiteral("Programs");
const QString kPresets = QStringLiteral("Presets");
const QString kGenuinePresets = QStringLiteral("GenuinePresets");
const QString kWork = QStringLiteral("Work");
const QString kMachines = QStringLiteral("Machines");
const QString kSettings = QStringLiteral("Settings");

// Deeper than anything a backup holds (a machine's work lines sit four levels down).
constexpr int MaxDepth = 16;

// The backup's own walk from CBOR to JSON: QCborMap::toJsonObject can read past its buffer on
// hostile keys in Qt 6.4. Keys must be text and nesting is bounded, or the file is no backup;
// values JSON has no form for (bytes, tags, undefined) become null.
QJsonValue jsonOf(const QCborValue &value, int depth, bool &ok)
{
    if (depth > MaxDepth) {
        ok = false;
        return {};
    }
    switch (value.type()) {
    case QCborValue::Map: {
        QJsonObject object;
        const QCborMap map = value.toMap();
        for (auto it = map.constBegin(); ok && it != map.constEnd(); ++it) {
            if (!it.key().isString()) {
                ok = false;
                break;
            }
            object.insert(it.key().toString(), jsonOf(it.value(), depth + 1, ok));
        }
        return object;
    }
    case QCborValue::Array: {
        QJsonArray array;
        const QCborArray elements = value.toArray();
        for (qsizetype i = 0; ok && i < elements.size(); ++i)
            array.append(jsonOf(elements.at(i), depth + 1, ok));
        return array;
    }
    case QCborValue::String:
        return value.toString();
    case QCborValue::Integer:
        return value.toInteger();
    case QCborValue::Double:
        return value.toDouble();
    case QCborValue::True:
        return true;
    case QCborValue::False:
        return false;
    default:
        return QJsonValue::Null;
    }
}

template <typename Base>
QJsonObject jsonOf(const Base &base)
{
    QJsonObject object;
    base.writeJson(object);
    return object;
}

void restoreClients(ClientBase &clients, const QJsonObject &root)
{
    const QJsonValue history = root.value(kHistory);
    if (history.isArray()) {
        // Every client file goes, also of clients the backup does not name.
        clients.switchFilterOff();
        for (int i = 0; i < clients.count(); ++i) {
            clients.setCurrent(i);
            clients.removeClientFile();
        }
        clients.clear();
        for (const QJsonValue &element : history.toArray()) {
            const QJsonObject content = element.toObject();
            ClientHistory file;
            file.setPath(clients.clientFilePath(content.value(kFileName).toString()));
            file.readJson(content);
            file.saveBase();
        }
    }
    clients.readJson(root.value(kClients).toObject());
    clients.saveBase();
}

void restoreWork(WorkList &workList, const QJsonObject &section)
{
    // The lines only: the list keeps the header it holds in memory.
    workList.clear();
    const QJsonObject lines{{QStringLiteral("program"), section.value(QStringLiteral("program"))}};
    const StoredObject stored = StoredObject::fromJson(lines);
    if (const QList<StoredObject> *elements = stored.array(QLatin1StringView("program"))) {
        for (const StoredObject &element : *elements) {
            WorkLine line;
            line.read(element);
            workList.append(line);
        }
    }
    workList.saveBase();
}

void restoreMachines(MachineList &machines, DeviceSlots *deviceSlots, const QJsonObject &section)
{
    // The sessions log into the records: they let go of them before the records are replaced.
    if (deviceSlots)
        deviceSlots->removeAll();
    machines.readJson(section);
    machines.settleSlots();
    if (deviceSlots)
        deviceSlots->bindSlots();
    machines.saveBase();
}

} // namespace

namespace Backup {

QJsonObject build(const Data &data)
{
    QJsonObject root;
    root.insert(kVersion, QStringLiteral("1"));
    root.insert(kClients, jsonOf(data.clients));

    // Each client file is read into a history of its own, so the current client's history and
    // the client cursor stay as they are.
    QJsonArray history;
    for (const ClientRecord &client : data.clients.records()) {
        ClientHistory file;
        const QString path = data.clients.clientFilePath(client.file);
        if (path.isEmpty()) {
            file.clearAll();
        } else {
            file.setPath(path);
            file.readBase();
        }
        QJsonObject element = jsonOf(file);
        element.insert(kFileName, client.file);
        history.append(element);
    }
    root.insert(kHistory, history);

    root.insert(kPrograms, jsonOf(data.programs));
    root.insert(kPresets, jsonOf(data.presets));
    root.insert(kGenuinePresets, jsonOf(data.genuinePresets));
    QJsonObject work;
    data.workList.writeLinesJson(work);
    root.insert(kWork, work);
    root.insert(kMachines, jsonOf(data.machines));
    QJsonObject settings;
    data.settings.writeJson(settings);
    root.insert(kSettings, settings);
    return root;
}

QString withExtension(const QString &path)
{
    if (path.isEmpty() || path.endsWith(QLatin1StringView(".bkp"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".bkp");
}

QString writeFile(const QString &path, const QJsonObject &root)
{
    const QByteArray bytes = QCborValue::fromJsonValue(root).toCbor();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcSettings) << "Couldn't open save file." << path;
        return file.errorString();
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcSettings) << "Couldn't write the backup" << path << file.errorString();
        const QString why = file.errorString();
        file.cancelWriting();
        return why.isEmpty() ? QCoreApplication::translate("Backup", "the file could not be written") : why;
    }
    return {};
}

QJsonObject decode(const QByteArray &bytes)
{
    const QCborValue value = QCborValue::fromCbor(bytes);
    if (!value.isMap())
        return {};
    bool ok = true;
    const QJsonValue json = jsonOf(value, 0, ok);
    return ok ? json.toObject() : QJsonObject();
}

bool readFile(const QString &path, QJsonObject &root)
{
    root = {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings) << "Couldn't open save file." << path;
        return false;
    }
    root = decode(file.readAll());
    return true;
}

QString refusal(const QJsonObject &root)
{
    const QJsonValue version = root.value(kVersion);
    if (version.isString() && version.toString() != QLatin1StringView("1"))
        return QCoreApplication::translate("Backup", "backup version \"%1\" is not known").arg(version.toString().left(20));

    const QJsonValue history = root.value(kHistory);
    if (!history.isArray())
        return {};
    const QJsonArray elements = history.toArray();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const QJsonValue fileName = elements.at(i).toObject().value(kFileName);
        // The identifier becomes a path in the data folder: only what the client base itself
        // would use as a client's file passes. The empty one names a file all clients share.
        if (!fileName.isString() || fileName.toString().isEmpty() || !ClientBase::isSafeFileId(fileName.toString()))
            return QCoreApplication::translate("Backup", "client file %1 of the backup has no usable name").arg(i + 1);
    }
    return {};
}

void restore(Data &data, const QJsonObject &root)
{
    if (root.value(kClients).isObject())
        restoreClients(data.clients, root);
    const auto restoreBase = [&root](auto &base, const QString &key) {
        const QJsonValue section = root.value(key);
        if (!section.isObject())
            return;
        base.readJson(section.toObject());
        base.saveBase();
    };
    restoreBase(data.programs, kPrograms);
    restoreBase(data.presets, kPresets);
    restoreBase(data.genuinePresets, kGenuinePresets);
    if (root.value(kWork).isObject())
        restoreWork(data.workList, root.value(kWork).toObject());
    if (root.value(kMachines).isObject())
        restoreMachines(data.machines, data.deviceSlots, root.value(kMachines).toObject());
    if (root.value(kSettings).isObject()) {
        data.settings.readJson(root.value(kSettings).toObject());
        data.settings.saveSettings();
        data.settings.readSettings();
    }
}

} // namespace Backup
