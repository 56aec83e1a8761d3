#pragma once

#include <QString>

#include <optional>

// The three page tabs whose titles follow what the pages hold.
namespace TabTitles {

QString client(const QString &clientName);   // "Client\n" + name, always two lines
QString program(const QString &programName); // "Program\n" + name, always two lines
QString work(const QString &nickname);       // "Work\n" + nickname, or "Work" without one

// The Work tab names the selected machine only while there is a choice of machines; with one
// machine or none it is "Work", so it never names a machine that is gone.
std::optional<QString> workForMachines(int machineCount, const QString &selectedNickname);

} // namespace TabTitles
