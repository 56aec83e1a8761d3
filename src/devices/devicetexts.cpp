#include "devices/devicetexts.h"

#include "devices/vorel.h"

#include <QCoreApplication>

#include <span>

namespace {

struct BitName {
    int bit;
    const char *text;
};

// In the order the names are written.
constexpr BitName statusBits[] = {
    {0, " Stand by"}, {1, " Ready"},        {2, " POW"},     {3, " HV"},
    {4, " OSC"},      {5, " Transmit"},     {14, " Cooling"}, {6, " FR-OFF"},
    {8, " FR-Unlocked"}, {7, " FR-Ok"},     {9, " AMP"},     {10, " AMP-OFF"},
    {11, " MOVE"},    {12, " RF-OOR"},      {13, " LF-OOR"}, {16, " LOG-RDY"},
};

constexpr BitName errorBits[] = {
    {0, " WD"},     {1, " TUBE"},   {2, " FILAMENT"}, {3, " ANODE"}, {4, " X1"},
    {5, " X2"},     {6, " NO-RF"},  {7, " HEAT"},     {8, " COMMAND"}, {9, " LU"},
    {10, " DB"},    {11, " INIT"},  {12, " FAN"},     {13, " EL"},   {15, " ETH"},
};

QString wordText(QString text, quint32 word, std::span<const BitName> names)
{
    quint32 named = 0;
    for (const BitName &name : names)
        named |= 1u << name.bit;
    if (const quint32 unnamed = word & ~named)
        return QStringLiteral("num: ") + QString::number(unnamed, 2);
    for (const BitName &name : names) {
        if (word & (1u << name.bit))
            text += QLatin1StringView(name.text);
    }
    return text;
}

} // namespace

QString statusText(quint32 statusWord, quint32 errorWord)
{
    if (errorWord != 0)
        return wordText(QStringLiteral("Error:"), errorWord, errorBits);
    return wordText(QStringLiteral("Status:"), statusWord, statusBits);
}

QString stateText(int snapshotState, quint32 snapshotStatusWord, bool online, bool sessionActive)
{
    if (!online || sessionActive)
        return QStringLiteral(QT_TRANSLATE_NOOP("DeviceTexts", "Disconnected"));
    switch (snapshotState) {
    case Vorel::M_IDLE:
    case Vorel::M_PING:
    case Vorel::M_PING_STARTED:
        return QStringLiteral(QT_TRANSLATE_NOOP("DeviceTexts", "Disconnected"));
    case Vorel::M_MACHINE_CONNECT:
    case Vorel::M_MACHINE_CONNECTED:
    case Vorel::M_MACHINE_GET_CONFIG:
    case Vorel::M_MACHINE_GET_RTC1:
    case Vorel::M_MACHINE_SET_RTC:
    case Vorel::M_MACHINE_GET_RTC2:
    case Vorel::M_MACHINE_SET_LF:
    case Vorel::M_MACHINE_SET_TRANS_TIME:
        return QStringLiteral(QT_TRANSLATE_NOOP("DeviceTexts", "Connecting"));
    case Vorel::M_MACHINE_GET_STATUS:
    case Vorel::M_MACHINE_COMMAND_BRING_UP:
        return QStringLiteral(QT_TRANSLATE_NOOP("DeviceTexts", "Ready"));
    case Vorel::M_MACHINE_WARMING:
    case Vorel::M_MACHINE_WARMING2:
    case Vorel::M_MACHINE_ON_AIR_PRESET_TIME:
    case Vorel::M_MACHINE_ON_AIR_PRESET_LF:
    case Vorel::M_MACHINE_COMMAND_START_TRANSMIT:
        return QStringLiteral(QT_TRANSLATE_NOOP("DeviceTexts", "Warming"));
    case Vorel::M_MACHINE_ON_AIR_STATUS:
    case Vorel::M_MACHINE_ON_AIR_STATUS2:
        return QStringLiteral(QT_TRANSLATE_NOOP("DeviceTexts", "Transmitting"));
    case Vorel::M_MACHINE_COMMAND_STOP_TRANSMIT:
        return QStringLiteral(QT_TRANSLATE_NOOP("DeviceTexts", "Stop"));
    case Vorel::M_MACHINE_DISCONNECT:
    case Vorel::M_MACHINE_DISCONNECT2:
        return QStringLiteral(QT_TRANSLATE_NOOP("DeviceTexts", "Disconnecting"));
    default:
        return QString::number(snapshotState) + QString::number(snapshotStatusWord, 2);
    }
}

QString stateText(const Vorel &session)
{
    return stateText(session.snapshot().state, session.snapshot().statusWord, session.online(),
                     session.sessionActive());
}

QString remainingText(int seconds)
{
    return QString::number(seconds / 60) + u':'
        + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString remainingUnknownText()
{
    return QStringLiteral("--");
}

QString shownWord(const QString &word)
{
    return QCoreApplication::translate("DeviceTexts", word.toUtf8().constData());
}
