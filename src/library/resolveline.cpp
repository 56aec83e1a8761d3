#include "library/resolveline.h"

#include "store/fields.h"

#include <QCoreApplication>

namespace {

// Stored in work lists as they stand; translated only where shown.
const char *const notFoundNote = QT_TRANSLATE_NOOP("ResolveLine", "Not found");
const char *const duplicateNote = QT_TRANSLATE_NOOP("ResolveLine", "Duplicate");

ResolvedLine placeholder(int code, const QString &notes)
{
    ResolvedLine result;
    result.base = code;
    result.preset.worktime = Fields::timeFromMinutes(0);
    result.preset.notes = notes;
    return result;
}

} // namespace

ResolvedLine resolveLine(const PresetBases &bases, const QString &name, int version)
{
    struct Candidate {
        PresetBase &base;
        int code;
        int matches;
    };
    Candidate candidates[] = {
        {bases.general, BaseCode::General, bases.general.find(name, version)},
        {bases.client, BaseCode::Client, bases.client.find(name, version)},
        {bases.genuine, BaseCode::Genuine, bases.genuine.find(name, version)},
    };
    int total = 0;
    for (const Candidate &candidate : candidates)
        total += candidate.matches;
    if (total == 0)
        return placeholder(BaseCode::NotFound, QLatin1StringView(notFoundNote));
    if (total > 1)
        return placeholder(BaseCode::Duplicate, QLatin1StringView(duplicateNote));
    for (const Candidate &candidate : candidates) {
        if (candidate.matches == 1)
            return {*candidate.base.currentRecord(), candidate.code};
    }
    return {}; // not reached: one match lies in one base
}

QString shownNotes(int base, const QString &notes)
{
    const char *const note = base == BaseCode::NotFound ? notFoundNote : base == BaseCode::Duplicate ? duplicateNote : nullptr;
    return note && notes == QLatin1StringView(note) ? QCoreApplication::translate("ResolveLine", note) : notes;
}

int effectiveTime(const ProgramLine &line, const ResolvedLine &resolved)
{
    return line.time.isValid() ? Fields::minutesOf(line.time) : Fields::countedMinutes(resolved.preset.worktime);
}

int effectiveTime(const ProgramLine &line, const PresetBases &bases)
{
    if (line.time.isValid())
        return Fields::minutesOf(line.time);
    return effectiveTime(line, resolveLine(bases, line.name, line.version));
}

int programTotal(const QList<ProgramLine> &lines, const PresetBases &bases)
{
    int total = 0;
    for (const ProgramLine &line : lines) {
        if (line.type == LineType::Preset)
            total += effectiveTime(line, bases);
    }
    return total;
}
