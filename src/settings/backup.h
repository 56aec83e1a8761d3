#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

class ClientBase;
class QIODevice;
class DeviceSlots;
class MachineList;
class PresetBase;
class ProgramBase;
class Settings;
class WorkList;

// The whole data set in one ".bkp" file: every base as its JSON form under a section key, the
// client files with their identifiers, and the settings.
namespace Backup {

struct Data {
    ClientBase &clients;
    ProgramBase &programs;
    PresetBase &presets;
    PresetBase &genuinePresets;
    WorkList &workList;
    MachineList &machines;
    Settings &settings;
    // The sessions that write into the machine records, when the devices run; they are let go
    // and bound again around a restore of the machines.
    DeviceSlots *deviceSlots = nullptr;
};

// The in-memory bases and settings, and the client files as they are on disk. Moves no cursor
// and leaves the current client's history as it is.
QJsonObject build(const Data &data);

// A backup in two halves, so the second can run on a worker thread: taken() copies the bases
// (their records are shared until either side changes them, so this costs next to nothing on the
// thread that owns them); completed() writes their JSON and reads the client files, changing no
// file.
struct SnapshotParts;
using Snapshot = std::shared_ptr<const SnapshotParts>;
Snapshot taken(const Data &data);
QJsonObject completed(const Snapshot &snapshot);

// A name typed without the extension gets it.
QString withExtension(const QString &path);
// Writes the file atomically: a failed write keeps an earlier file of that name. Returns why it
// failed, or an empty text.
QString writeFile(const QString &path, const QJsonObject &root);

// Any bytes give an object: what is not a CBOR map with text keys, nested at most 16 deep, gives
// an empty one.
QJsonObject decode(const QByteArray &bytes);
// False when the file cannot be opened (root left empty).
bool readFile(const QString &path, QJsonObject &root);

// Why this backup must not be restored (empty when it may): an unknown "Version" text, or a
// "History" element without a usable "FileName", which could name a file outside the data folder.
QString refusal(const QJsonObject &root);

// The number of clients a backup file holds, read from the start of the file without decoding
// the rest; -1 when the file is no backup.
int clientCount(const QString &path);
int clientCount(QIODevice &device);

// What a restore writes and removes, worked out without touching a file or a base: the bytes of
// the client files, "clients.dat", "programs.dat", "presets.dat", "genpresets.dat", "work.dat",
// "machines.dat" and "settings.dat" from the sections present (a missing section or one of
// another type leaves its part alone), and the client files of today's clients that the backup
// does not bring. Files without a path are left out.
struct Plan {
    QList<std::pair<QString, QByteArray>> writes; // target, bytes; one per target
    QStringList removals;
};
Plan plan(const Data &data, const QJsonObject &root);

struct CommitResult {
    QString failure; // empty when every file is in place
    int steps = 0;   // the file operations made or tried
};
// All or nothing: every file is first written beside its target, and only when all are written
// are they renamed into place (each file replaced is set aside until the last rename); a failure
// before that point undoes what was done and leaves every file as it was. `failAtStep` (from 1)
// makes that operation fail as a full disk would, so a test can break off at every point.
CommitResult commit(const Plan &plan, int failAtStep = 0);

// After a commit: the bases and settings in memory take the restored content without saving,
// so the ending instance's shutdown writes back what was restored.
void adopt(Data &data, const QJsonObject &root);

// plan(), commit() and adopt(); the bases stay as they were when the commit fails. Returns why
// it failed. Call only when refusal() is empty.
QString restore(Data &data, const QJsonObject &root);

} // namespace Backup
