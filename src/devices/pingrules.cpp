#include "devices/pingrules.h"

#include <QHostAddress>

namespace PingRules {

bool isDottedIPv4(const QString &text)
{
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        if (part.isEmpty() || part.size() > 3 || (part.size() > 1 && part.startsWith(u'0')))
            return false;
        for (const QChar c : part) {
            if (c < u'0' || c > u'9')
                return false;
        }
        if (part.toInt() > 255)
            return false;
    }
    return QHostAddress(text).protocol() == QAbstractSocket::IPv4Protocol;
}

QStringList arguments(const QString &address)
{
#ifdef Q_OS_WIN
    return {QStringLiteral("-n"), QStringLiteral("1"), address};
#else
    return {QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"), QStringLiteral("1"),
            QStringLiteral("-n"), address};
#endif
}

Verdict windowsPiece(const QString &piece)
{
    if (piece.trimmed().isEmpty() || piece.contains(QLatin1StringView("Pinging")))
        return Verdict::None;
    for (const char *word : {"timed out", "unreachable", "transmit failed", "Unreachable"}) {
        if (piece.contains(QLatin1StringView(word)))
            return Verdict::Unreachable;
    }
    return Verdict::Reachable;
}

Verdict iputilsResult(const QString &output, int exitCode, bool normalExit)
{
    if (!normalExit || exitCode != 0)
        return Verdict::Unreachable;
    const QStringList lines = output.split(u'\n');
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1StringView("PING ")))
            continue;
        if (line.contains(QLatin1StringView(" bytes from ")))
            return Verdict::Reachable;
    }
    return Verdict::Unreachable;
}

} // namespace PingRules
