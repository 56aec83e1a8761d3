#pragma once

#include "work/worklist.h"

#include <QStringList>

// A work list from lines written as "minutes:frequency".
inline WorkList workOf(const QStringList &lines)
{
    WorkList work;
    int n = 0;
    for (const QString &text : lines) {
        WorkLine line;
        line.name = QStringLiteral("preset %1").arg(++n);
        line.version = n;
        line.worktime = Fields::timeFromMinutes(text.section(u':', 0, 0).toInt());
        line.value = text.section(u':', 1);
        line.base = BaseCode::General;
        work.append(line);
    }
    return work;
}
