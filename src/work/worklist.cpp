#include "work/worklist.h"


namespace {

constexpr QLatin1StringView kBase("bse");
constexpr QLatin1StringView kName("nam");
constexpr QLatin1StringView kVersion("ver");
constexpr QLatin1StringView kWorktime("tim");

// The header names the program base the list came from; any other word reads as the genuine one.
constexpr Fields::Word headerBaseWords[] = {
    {BaseCode::Client, QLatin1StringView("Client")},
    {BaseCode::General, QLatin1StringView("General")},
    {BaseCode::Genuine, QLatin1StringView("Legitimate")},
};

} // namespace

WorkList::WorkList() : RecordBase<WorkLine>(QStringLiteral("program"), QStringLiteral("presets")) {}

QString WorkList::typeWord() const
{
    return isOnRecord() ? Fields::wordOf(LineType::words(), type()) : QString();
}

void WorkList::setTypeWord(const QString &word)
{
    set(&WorkLine::type, Fields::valueOf(LineType::words(), word, type()));
}

void WorkList::setWorktimeText(const QString &minutes)
{
    if (WorkLine *line = currentRecord())
        Fields::setMinutesFromText(line->worktime, minutes);
}

void WorkList::setOrgText(const QString &minutes)
{
    if (WorkLine *line = currentRecord())
        Fields::setMinutesFromText(line->org, minutes);
}

QString WorkList::headerBaseWord() const
{
    return Fields::wordOf(headerBaseWords, shownHeaderBase());
}

int WorkList::shownHeaderBase() const
{
    const bool known = m_base == BaseCode::Client || m_base == BaseCode::General;
    return known ? m_base : BaseCode::Genuine;
}

void WorkList::resize(int n)
{
    clear();
    records().resize(qMax(0, n));
}

int WorkList::totalMinutes() const
{
    int total = 0;
    for (const WorkLine &line : records()) {
        if (line.base < BaseCode::NotFound)
            total += line.minutes();
    }
    return total;
}

bool WorkList::hasUnresolvedLine() const
{
    for (const WorkLine &line : records()) {
        if (line.base != BaseCode::Client && line.base != BaseCode::General && line.base != BaseCode::Genuine)
            return true;
    }
    return false;
}

int WorkList::updateTotals()
{
    if (count() == 0)
        return 0;
    const int total = totalMinutes();
    m_worktime = Fields::timeFromMinutes(total);
    m_baseError = hasUnresolvedLine();
    return total;
}

void WorkList::writeLinesJson(QJsonObject &object) const
{
    RecordBase::writeJson(object);
    for (QLatin1StringView key : {kBase, kName, kVersion, kWorktime})
        object.remove(key);
}

void WorkList::writeHeader(ObjectWriter &out) const
{
    out.text(kBase, headerBaseWord());
    out.text(kName, m_name);
    out.text(kVersion, QString::number(m_version));
    out.text(kWorktime, Fields::minutesText(m_worktime));
}

void WorkList::readHeader(const StoredObject &object)
{
    Fields::readWord(object, kBase, m_base, headerBaseWords, BaseCode::Genuine);
    Fields::readText(object, kName, m_name);
    Fields::readInt(object, kVersion, m_version);
    Fields::readMinutes(object, kWorktime, m_worktime);
}
