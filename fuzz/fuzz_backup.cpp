// Backup files: any bytes are refused or restored into the bases, never a crash. No base has a
// path, so nothing is written.
#include "clients/clientbase.h"
#include "devices/machinelist.h"
#include "library/presetbase.h"
#include "library/programbase.h"
#include "settings/backup.h"
#include "settings/settings.h"
#include "work/worklist.h"

#include <QBuffer>

#include <cstdint>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool silenced = (qInstallMessageHandler(quiet), true);
    Q_UNUSED(silenced)
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Backup::clientCount(buffer); // what the list of automatic backups shows
    const QJsonObject root = Backup::decode(bytes);
    if (!Backup::refusal(root).isEmpty())
        return 0;
    ClientBase clients;
    ProgramBase programs;
    PresetBase presets;
    PresetBase genuinePresets;
    WorkList workList;
    MachineList machines;
    Settings settings;
    Backup::Data target{clients, programs, presets, genuinePresets, workList, machines, settings};
    Backup::restore(target, root);
    return 0;
}
