#include "work/transmitlimit.h"

#include "work/worklist.h"

#include <QCoreApplication>

namespace TransmitLimit {

qint64 runSeconds(const WorkList &list)
{
    qint64 total = 0;
    for (const WorkLine &line : list.records())
        total += qint64(line.minutes()) * 60;
    return total;
}

bool fits(const WorkList &list)
{
    return runSeconds(list) <= MaxRunSeconds;
}

QString refusal(qint64 seconds)
{
    return QCoreApplication::translate("TransmitLimit",
                                       "Not started: the work list takes %1 min, a device runs at most %2 min at once.")
        .arg(seconds / 60)
        .arg(MaxRunSeconds / 60);
}

} // namespace TransmitLimit
