// Preset CSV import: any file content imports or skips lines, never crashes, and leaves the
// cursor inside the base.
#include "library/presetbase.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.csv"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qsizetype(size));
    }
    PresetBase base;
    for (const char *name : {"Acne vulgaris", "Actinomyces israelii"}) {
        Preset preset;
        preset.name = QString::fromLatin1(name);
        preset.version = 12;
        base.append(preset);
    }
    base.setCurrent(1);
    base.importCsv(path);
    if (base.current() < 0 || base.current() > base.count())
        std::abort();
    return 0;
}
