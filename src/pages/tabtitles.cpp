#include "pages/tabtitles.h"

#include <QCoreApplication>

namespace TabTitles {

QString client(const QString &clientName)
{
    return QCoreApplication::translate("TabTitles", "Client") + QLatin1Char('\n') + clientName;
}

QString program(const QString &programName)
{
    return QCoreApplication::translate("TabTitles", "Program") + QLatin1Char('\n') + programName;
}

QString work(const QString &nickname)
{
    const QString title = QCoreApplication::translate("TabTitles", "Work");
    return nickname.isEmpty() ? title : title + QLatin1Char('\n') + nickname;
}

std::optional<QString> workForMachines(int machineCount, const QString &selectedNickname)
{
    return work(machineCount < 2 ? QString() : selectedNickname);
}

} // namespace TabTitles
