// settings.dat: any bytes decode to settings or leave them at their defaults, and what was taken
// survives a save and a read unchanged.
#include "settings/settings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const StoredObject root = StoredObject::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    Settings settings;
    settings.readStored(root);

    QJsonObject saved;
    settings.writeJson(saved);
    Settings again;
    again.readJson(saved);
    if (again.geometry() != settings.geometry() || again.machineIP() != settings.machineIP()
        || again.machineAutoconnect() != settings.machineAutoconnect()
        || again.presetsGenuine() != settings.presetsGenuine()
        || again.programsGenuine() != settings.programsGenuine()
        || again.operatorName() != settings.operatorName())
        std::abort();
    return 0;
}
