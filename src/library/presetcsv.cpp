// The text formats of the Genuine base: the preset table (an export that can be edited in a
// spreadsheet and imported back) and the maker's genuine frequency list.
#include "library/presetbase.h"

#include "store/logging.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

namespace {

constexpr QByteArrayView tableHeader("name,version,variable,worktime,notes,created,modified,formachine,author,obtained");
constexpr QByteArrayView genuineListStart("Actinomyces israelii ");
constexpr int tableFields = 10;

enum class Mode { None, Table, GenuineList };

// The lines as the import numbers them: blank lines count, a final line break ends the last line.
QList<QByteArray> linesOf(const QByteArray &content)
{
    QList<QByteArray> lines = content.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

int decimal(const QByteArray &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

PresetBase::CsvImport PresetBase::importCsvReport(const QString &path)
{
    CsvImport result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCDebug(lcLibrary) << file.errorString();
        return result;
    }
    result.opened = true;
    QByteArray content = file.readAll();
    file.close();
    // Spreadsheets often save UTF-8 with a byte order mark, which would hide the first field.
    if (content.startsWith("\xEF\xBB\xBF"))
        content.remove(0, 3);
    const QList<QByteArray> lines = linesOf(content);

    const int remembered = current();
    Mode mode = Mode::None;
    bool headerAccepted = false;
    for (qsizetype number = 0; number < lines.size(); ++number) {
        const QByteArray line = lines.at(number).simplified();
        const QList<QByteArray> fields = line.split(',');
        if (number == 0) {
            if (fields.size() >= 2 && fields.at(0) == "1" && fields.at(1) == "preset")
                mode = Mode::Table;
            else if (fields.at(0) == genuineListStart)
                mode = Mode::GenuineList;
            else
                result.refusal = QCoreApplication::translate("PresetCsv", "not a preset file");
        }
        if (mode == Mode::Table) {
            if (number == 1) {
                headerAccepted = line == tableHeader;
                if (!headerAccepted)
                    result.refusal = QCoreApplication::translate("PresetCsv", "wrong header");
            }
            if (number < 2 || !headerAccepted || line.isEmpty())
                continue;
            if (fields.size() < tableFields) {
                ++result.skipped;
                continue;
            }
            const QString name = QString::fromUtf8(fields.at(0));
            const int version = decimal(fields.at(1));
            const int found = find(name, version);
            if (found == 0) {
                ++result.skipped;
                continue; // this format refreshes presets, it never adds one
            }
            qCDebug(lcLibrary) << "duplicate: " << found << "nam" << name << "ver" << version;
            setVariable(QString::fromUtf8(fields.at(2)));
            setWorktimeText(QString::fromUtf8(fields.at(3)));
            setNotes(QString::fromUtf8(fields.at(4)));
            setCreatedText(QString::fromUtf8(fields.at(5)));
            setModifiedText(QString::fromUtf8(fields.at(6)));
            setFormachineWord(QString::fromUtf8(fields.at(7)));
            setAuthor(QString::fromUtf8(fields.at(8)));
            setObtainedWord(QString::fromUtf8(fields.at(9)));
            ++result.updated;
        } else if (mode == Mode::GenuineList) {
            if (line.isEmpty())
                continue;
            if (fields.size() < 2) {
                ++result.skipped;
                continue;
            }
            // A version is written as trailing digits of the name; the first character always
            // stays with the name.
            const QByteArray first = fields.at(0).trimmed();
            qsizetype cut = first.size();
            while (cut > 1 && first.at(cut - 1) >= '0' && first.at(cut - 1) <= '9')
                --cut;
            const int version = cut < first.size() ? decimal(first.mid(cut)) : 0;
            const QString name = QString::fromLatin1(first.left(cut).trimmed());
            const QString frequency = QString::fromUtf8(fields.at(1).trimmed());
            qCDebug(lcLibrary) << "line " << number << "name" << name << version << frequency;

            if (count() == 0) {
                setCurrent(0);
                insertNew(QString());
                ++result.added;
            } else if (find(name, version) == 0) {
                setCurrent(count());
                insertNew(QString());
                ++result.added;
            } else {
                ++result.updated;
            }
            stampCreated();
            stampModified();
            setName(name);
            setAuthor(QStringLiteral("Vorel Genuine"));
            setVariable(frequency);
            setVersion(version);
            setFormachine(Preset::V5V7);
            setObtained(Preset::DnaList);
        }
    }
    setCurrent(qBound(0, remembered, count()));
    return result;
}

PresetBase::CsvExport PresetBase::exportCsv(const QString &path) const
{
    CsvExport result;
    QByteArray out("1,preset\n");
    out += tableHeader;
    out += '\n';
    for (const Preset &preset : records()) {
        const QString fields[tableFields] = {
            preset.name,
            QString::number(preset.version),
            preset.variable,
            Fields::minutesText(preset.worktime),
            preset.notes,
            Fields::dateTimeText(preset.created, Fields::LibraryDateFormat),
            Fields::dateTimeText(preset.modified, Fields::LibraryDateFormat),
            Preset::formachineWord(preset.formachine),
            preset.author,
            Preset::obtainedWord(preset.obtained),
        };
        QByteArray line;
        bool fits = true;
        for (int i = 0; i < tableFields; ++i) {
            const QByteArray field = fields[i].toUtf8();
            fits = fits && !field.contains(',');
            if (i > 0)
                line += ',';
            line += field;
        }
        // The import simplifies every line first: a text with a comma, a line break, a tab or a
        // run of spaces would come back changed, so it is not written at all.
        if (!fits || line != line.simplified()) {
            ++result.skipped;
            continue;
        }
        out += line;
        out += '\n';
        ++result.exported;
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        qCWarning(lcLibrary) << "Couldn't write the export" << path << file.errorString();
        result.written = false;
        return result;
    }
    result.written = true;
    return result;
}
