#include "pages/devicenotices.h"

#include <QCoreApplication>

namespace DeviceNotices {

QString noticeText(const Flags &flags)
{
    QString text;
    if (flags.tryConnect)
        text = QCoreApplication::translate("DeviceNotices", "Try To Connect");
    if (flags.connecting)
        text = QCoreApplication::translate("DeviceNotices", "Connecting");
    if (flags.connected)
        text = QCoreApplication::translate("DeviceNotices", "Connected");
    if (flags.disconnected)
        text = QCoreApplication::translate("DeviceNotices", "Disconnected");
    if (flags.ready)
        text = QCoreApplication::translate("DeviceNotices", "Ready");
    if (flags.warming)
        text = QCoreApplication::translate("DeviceNotices", "WARMING");
    if (flags.transmitting)
        text = QCoreApplication::translate("DeviceNotices", "TRANSMITTING");
    return text;
}

Line buildLine(const QList<MachineNotice> &machines)
{
    Line line;
    for (int i = 0; i < machines.size(); ++i) {
        const MachineNotice &machine = machines.at(i);
        if (machine.flags.disconnected)
            line.disconnected.append(i);
        const QString text = noticeText(machine.flags);
        if (text.isEmpty())
            continue;
        line.changed = true;
        line.text += QCoreApplication::translate("DeviceNotices", "Vorel %1 %2 ").arg(machine.name, text);
    }
    return line;
}

} // namespace DeviceNotices
