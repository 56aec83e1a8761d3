#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class ClientBase;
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

// Rewrites, in this order, the client files, "clients.dat", "programs.dat", "presets.dat",
// "genpresets.dat", "work.dat", "machines.dat" and "settings.dat" from the sections present; a
// missing section or one of another type leaves its part alone. Call only when refusal() is empty.
void restore(Data &data, const QJsonObject &root);

} // namespace Backup
