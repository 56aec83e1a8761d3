#include "store/matchfilter.h"

namespace {

bool isMark(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

} // namespace

QString foldForFilter(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed.at(i);
        if (c.isHighSurrogate() && i + 1 < decomposed.size() && decomposed.at(i + 1).isLowSurrogate()) {
            const QChar low = decomposed.at(++i);
            if (!isMark(QChar::surrogateToUcs4(c, low))) {
                out.append(c);
                out.append(low);
            }
        } else if (!isMark(c.unicode())) {
            out.append(c);
        }
    }
    return out;
}

bool matchesFoldedFilter(const QString &candidate, const QString &foldedFilter)
{
    return foldForFilter(candidate).contains(foldedFilter, Qt::CaseInsensitive);
}

bool matchesFilter(const QString &candidate, const QString &filter)
{
    return filter.isEmpty() || matchesFoldedFilter(candidate, foldForFilter(filter));
}
