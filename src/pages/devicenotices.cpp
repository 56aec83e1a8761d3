#include "pages/devicenotices.h"

namespace DeviceNotices {

QString noticeText(const Flags &flags)
{
    QString text;
    if (flags.tryConnect)
        text = QStringLiteral("Try To Connect");
    if (flags.connecting)
        text = QStringLiteral("Connecting");
    if (flags.connected)
        text = QStringLiteral("Connected");
    if (flags.disconnected)
        text = QStringLiteral("Disconnected");
    if (flags.ready)
        text = QStringLiteral("Ready");
    if (flags.warming)
        text = QStringLiteral("WARMING");
    if (flags.transmitting)
        text = QStringLiteral("TRANSMITTING");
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
        line.text += QStringLiteral("Vorel ") + machine.name + QLatin1Char(' ') + text + QLatin1Char(' ');
    }
    return line;
}

} // namespace DeviceNotices
