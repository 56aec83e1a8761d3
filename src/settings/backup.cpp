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
#include "store/objectwriter.h"
#include "work/worklist.h"

#include <QCborArray>
#include <QCborStreamReader>
#include <QCborMap>
#include <QCborValue>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QRandomGenerator>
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

template <typename Base>
QByteArray bytesOf(const Base &base)
{
    // What the base's own save writes.
    CborObjectWriter writer;
    base.write(writer);
    QByteArray bytes;
    writer.finish(bytes);
    return bytes;
}

// A client file as a backup holds it. Only read: a damaged file gives empty lists and is left
// where it is for the window to deal with when the client is opened.
QJsonObject clientFileJson(const QString &path)
{
    ClientHistory file;
    QFile in(path);
    if (!path.isEmpty() && in.open(QIODevice::ReadOnly)) {
        bool damaged = false;
        const StoredObject root = StoredObject::decode(in.readAll(), &damaged);
        if (!damaged && root.array(QLatin1StringView("history")))
            file.readStored(root);
    }
    return jsonOf(file);
}

void readWorkLines(WorkList &workList, const QJsonObject &section)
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
}

QString translated(const char *text)
{
    return QCoreApplication::translate("Backup", text);
}

// A free name beside a file: its name, a dot and six letters. What a broken-off restore leaves
// under such names goes at the next start with the leftovers of broken-off saves.
QString besideName(const QString &target)
{
    for (;;) {
        QString name = target + QLatin1Char('.');
        for (int i = 0; i < 6; ++i) {
            const int letter = int(QRandomGenerator::global()->bounded(52));
            name += QLatin1Char(letter < 26 ? char('A' + letter) : char('a' + letter - 26));
        }
        if (!QFileInfo::exists(name))
            return name;
    }
}

bool writeWhole(const QString &path, const QByteArray &bytes, QString &why)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    why = file.errorString();
    file.cancelWriting();
    return false;
}

// The renames of a commit, undone in reverse when one of them fails.
class Swap
{
public:
    // The file now at `target` went to `aside` (empty: there was none) and, for a write, the
    // staged file took its place.
    struct Move {
        QString target;
        QString aside;
        bool placed = false;
    };

    QList<Move> moves;

    // Returns what could not be put back (empty when everything is as it was).
    QStringList undo()
    {
        QStringList stuck;
        for (qsizetype i = moves.size() - 1; i >= 0; --i) {
            const Move &move = moves.at(i);
            if (move.placed && !QFile::remove(move.target))
                stuck << move.target;
            if (!move.aside.isEmpty() && !QFile::rename(move.aside, move.target))
                stuck << move.aside;
        }
        moves.clear();
        return stuck;
    }
};

} // namespace

namespace Backup {

// Copies of the bases: the records are shared with the originals until one side changes them.
struct SnapshotParts {
    ClientBase clients;
    ProgramBase programs;
    PresetBase presets;
    PresetBase genuinePresets;
    WorkList workList;
    MachineList machines;
    QJsonObject settings;
};

QJsonObject build(const Data &data)
{
    return completed(taken(data));
}

Snapshot taken(const Data &data)
{
    QJsonObject settings;
    data.settings.writeJson(settings);
    return std::make_shared<const SnapshotParts>(SnapshotParts{data.clients, data.programs, data.presets, data.genuinePresets,
                                                               data.workList, data.machines, settings});
}

QJsonObject completed(const Snapshot &snapshot)
{
    const SnapshotParts &parts = *snapshot;
    QJsonObject root;
    root.insert(kVersion, QStringLiteral("1"));
    root.insert(kClients, jsonOf(parts.clients));
    // Each client file is read into a history of its own, so the current client's history and
    // the client cursor stay as they are.
    QJsonArray history;
    for (const ClientRecord &client : parts.clients.records()) {
        QJsonObject element = clientFileJson(parts.clients.clientFilePath(client.file));
        element.insert(kFileName, client.file);
        history.append(element);
    }
    root.insert(kHistory, history);
    root.insert(kPrograms, jsonOf(parts.programs));
    root.insert(kPresets, jsonOf(parts.presets));
    root.insert(kGenuinePresets, jsonOf(parts.genuinePresets));
    QJsonObject work;
    parts.workList.writeLinesJson(work);
    root.insert(kWork, work);
    root.insert(kMachines, jsonOf(parts.machines));
    root.insert(kSettings, parts.settings);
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

int clientCount(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? clientCount(file) : -1;
}

int clientCount(QIODevice &device)
{
    QCborStreamReader reader(&device);
    const auto readText = [&reader](QString &text) {
        text.clear();
        if (!reader.isString())
            return false;
        QCborStreamReader::StringResult<QString> chunk = reader.readString();
        for (; chunk.status == QCborStreamReader::Ok; chunk = reader.readString())
            text += chunk.data;
        return chunk.status == QCborStreamReader::EndOfString;
    };
    // Walks to "Clients", then to its "clients" array, skipping whatever comes before; this
    // application writes "Clients" first, so a few bytes are read.
    const auto enterMember = [&](const QString &wanted) {
        QString key;
        while (reader.lastError() == QCborError::NoError && reader.hasNext()) {
            if (!readText(key))
                return false;
            if (key == wanted)
                return true;
            reader.next();
        }
        return false;
    };
    if (!reader.isMap() || !reader.enterContainer() || !enterMember(kClients))
        return -1;
    if (!reader.isMap() || !reader.enterContainer() || !enterMember(QStringLiteral("clients")))
        return -1;
    if (!reader.isArray())
        return -1;
    if (reader.isLengthKnown())
        return int(qMin<quint64>(reader.length(), INT_MAX));
    int count = 0;
    if (!reader.enterContainer())
        return -1;
    while (reader.lastError() == QCborError::NoError && reader.hasNext() && reader.next())
        ++count;
    return reader.lastError() == QCborError::NoError ? count : -1;
}

Plan plan(const Data &data, const QJsonObject &root)
{
    Plan result;
    QHash<QString, qsizetype> planned;
    const auto put = [&](const QString &target, QByteArray bytes) {
        if (target.isEmpty())
            return;
        if (const auto it = planned.constFind(target); it != planned.constEnd()) {
            result.writes[*it].second = std::move(bytes); // the later one wins, as if written in turn
            return;
        }
        planned.insert(target, result.writes.size());
        result.writes.append({target, std::move(bytes)});
    };

    if (root.value(kClients).isObject()) {
        const QJsonValue history = root.value(kHistory);
        if (history.isArray()) {
            for (const QJsonValue &element : history.toArray()) {
                const QJsonObject content = element.toObject();
                ClientHistory file;
                file.readJson(content);
                put(data.clients.clientFilePath(content.value(kFileName).toString()), bytesOf(file));
            }
            // Every client file goes, also of clients the backup does not name.
            for (const ClientRecord &client : data.clients.records()) {
                const QString path = data.clients.clientFilePath(client.file);
                if (!path.isEmpty() && !planned.contains(path) && !result.removals.contains(path)
                    && QFileInfo(path).isFile())
                    result.removals << path;
            }
        }
        ClientBase clients;
        clients.readJson(root.value(kClients).toObject());
        put(data.clients.path(), bytesOf(clients));
    }
    if (const QJsonValue section = root.value(kPrograms); section.isObject()) {
        ProgramBase programs;
        programs.readJson(section.toObject());
        put(data.programs.path(), bytesOf(programs));
    }
    for (const auto &[key, base] : {std::pair<QString, const PresetBase *>{kPresets, &data.presets},
                                    std::pair<QString, const PresetBase *>{kGenuinePresets, &data.genuinePresets}}) {
        if (const QJsonValue section = root.value(key); section.isObject()) {
            PresetBase presets;
            presets.readJson(section.toObject());
            put(base->path(), bytesOf(presets));
        }
    }
    if (const QJsonValue section = root.value(kWork); section.isObject()) {
        WorkList workList = data.workList;
        readWorkLines(workList, section.toObject());
        put(data.workList.path(), bytesOf(workList));
    }
    if (const QJsonValue section = root.value(kMachines); section.isObject()) {
        MachineList machines;
        machines.readJson(section.toObject());
        machines.settleSlots();
        put(data.machines.path(), bytesOf(machines));
    }
    if (const QJsonValue section = root.value(kSettings); section.isObject()) {
        QJsonObject current;
        data.settings.writeJson(current);
        Settings settings;
        settings.readJson(current);
        settings.readJson(section.toObject());
        QJsonObject restored;
        settings.writeJson(restored);
        put(data.settings.settingsPath(), DataFile::encode(restored));
    }
    return result;
}

CommitResult commit(const Plan &plan, int failAtStep)
{
    CommitResult result;
    const auto step = [&](auto &&operation) {
        ++result.steps;
        return result.steps != failAtStep && operation();
    };
    QStringList staged;
    const auto removeStaged = [&staged] {
        for (const QString &path : std::as_const(staged)) {
            if (!path.isEmpty())
                QFile::remove(path);
        }
    };

    for (const auto &write : plan.writes) {
        const QString &target = write.first;
        if (QFileInfo(target).isDir()) {
            removeStaged();
            result.failure = translated(QT_TRANSLATE_NOOP("Backup", "a folder is in the way of %1"))
                                 .arg(QDir::toNativeSeparators(target));
            return result;
        }
        const QString name = besideName(target);
        QString why;
        if (!step([&] { return writeWhole(name, write.second, why); })) {
            removeStaged();
            qCWarning(lcSettings) << "Couldn't write" << name << why << "- nothing restored";
            result.failure = translated(QT_TRANSLATE_NOOP("Backup", "%1 could not be written (%2)"))
                                 .arg(QDir::toNativeSeparators(target),
                                      why.isEmpty() ? translated(QT_TRANSLATE_NOOP("Backup", "the disk may be full")) : why);
            return result;
        }
        staged << name;
    }

    Swap swap;
    const auto breakOff = [&](const QString &target) {
        const QStringList stuck = swap.undo();
        removeStaged();
        qCWarning(lcSettings) << "Couldn't move" << target << "into place - nothing restored";
        result.failure = translated(QT_TRANSLATE_NOOP("Backup", "%1 could not be replaced"))
                             .arg(QDir::toNativeSeparators(target));
        if (!stuck.isEmpty()) {
            qCCritical(lcSettings) << "Couldn't put back" << stuck;
            result.failure += translated(QT_TRANSLATE_NOOP("Backup", "; these could not be put back: %1"))
                                  .arg(stuck.join(QStringLiteral(", ")));
        }
        return result;
    };
    for (qsizetype i = 0; i < plan.writes.size(); ++i) {
        const QString &target = plan.writes.at(i).first;
        Swap::Move move{target, {}};
        if (QFileInfo::exists(target)) {
            const QString aside = besideName(target);
            if (!step([&] { return QFile::rename(target, aside); }))
                return breakOff(target);
            move.aside = aside;
        }
        swap.moves.append(move);
        if (!step([&] { return QFile::rename(staged.at(i), target); }))
            return breakOff(target);
        swap.moves.last().placed = true;
        staged[i].clear(); // it is the target now
    }
    for (const QString &target : plan.removals) {
        if (!QFileInfo(target).isFile())
            continue;
        const QString aside = besideName(target);
        if (!step([&] { return QFile::rename(target, aside); }))
            return breakOff(target);
        swap.moves.append({target, aside});
    }

    // Everything is in place: what was replaced or removed goes for good.
    for (const Swap::Move &move : std::as_const(swap.moves)) {
        if (!move.aside.isEmpty() && !QFile::remove(move.aside))
            qCWarning(lcSettings) << "Couldn't remove" << move.aside << "after the restore";
    }
    return result;
}

void adopt(Data &data, const QJsonObject &root)
{
    if (root.value(kClients).isObject()) {
        // The history shown may belong to a file that is gone or was replaced: nothing of it is
        // shown or saved again.
        data.clients.releaseHistory();
        data.clients.readJson(root.value(kClients).toObject());
    }
    const auto adoptBase = [&root](auto &base, const QString &key) {
        if (const QJsonValue section = root.value(key); section.isObject())
            base.readJson(section.toObject());
    };
    adoptBase(data.programs, kPrograms);
    adoptBase(data.presets, kPresets);
    adoptBase(data.genuinePresets, kGenuinePresets);
    if (const QJsonValue section = root.value(kWork); section.isObject())
        readWorkLines(data.workList, section.toObject());
    if (const QJsonValue section = root.value(kMachines); section.isObject()) {
        // The sessions log into the records: they let go of them before the records are replaced.
        if (data.deviceSlots)
            data.deviceSlots->removeAll();
        data.machines.readJson(section.toObject());
        data.machines.settleSlots();
        if (data.deviceSlots)
            data.deviceSlots->bindSlots();
    }
    if (const QJsonValue section = root.value(kSettings); section.isObject()) {
        data.settings.readJson(section.toObject());
        if (!data.settings.settingsPath().isEmpty())
            data.settings.readSettings(); // the file just written, with the rules of a start
    }
}

QString restore(Data &data, const QJsonObject &root)
{
    const CommitResult result = commit(plan(data, root));
    if (result.failure.isEmpty())
        adopt(data, root);
    return result.failure;
}

} // namespace Backup
