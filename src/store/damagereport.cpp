#include "store/damagereport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString DamageReport::takeMessage()
{
    QStringList lines;
    for (const Entry &entry : std::as_const(entries)) {
        lines << QCoreApplication::translate("DamageReport", "%1 could not be read and was kept as %2; an empty one is used.")
                     .arg(QFileInfo(entry.file).fileName(), QDir::toNativeSeparators(entry.keptAs));
    }
    entries.clear();
    return lines.join(QLatin1Char('\n'));
}
