#include "pages/tabtitles.h"

namespace TabTitles {

QString client(const QString &clientName)
{
    return QStringLiteral("Client\n") + clientName;
}

QString program(const QString &programName)
{
    return QStringLiteral("Program\n") + programName;
}

QString work(const QString &nickname)
{
    return nickname.isEmpty() ? QStringLiteral("Work") : QStringLiteral("Work\n") + nickname;
}

std::optional<QString> workForMachines(int machineCount, const QString &selectedNickname)
{
    return work(machineCount < 2 ? QString() : selectedNickname);
}

} // namespace TabTitles
