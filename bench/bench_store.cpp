// Reading and saving a base of 5,000 presets against the bare CBOR decode and a hand-written
// stream encode of the same records. Prints the figures and their ratios.
#include "store/fields.h"
#include "store/recordbase.h"

#include <QCborStreamWriter>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

struct BenchPreset {
    Fields::LocalDateTime created, modified;
    QString name;
    int version = 0;
    int formachine = 0;
    QString notes;
    QTime worktime;
    QString variable;
    int obtained = 0;
    QString author;

    QString filterText() const { return name; }
    void read(const StoredObject &o)
    {
        static constexpr Fields::Word machines[] = {{0, QLatin1StringView("V5 V7")}, {1, QLatin1StringView("V8")}};
        static constexpr Fields::Word origins[] = {{0, QLatin1StringView("Calc")}, {1, QLatin1StringView("DNA List")}, {2, QLatin1StringView("FScan")}};
        Fields::readDateTime(o, QLatin1StringView("cre"), created, Fields::LibraryDateFormat);
        Fields::readDateTime(o, QLatin1StringView("mod"), modified, Fields::LibraryDateFormat);
        Fields::readText(o, QLatin1StringView("nam"), name);
        Fields::readInt(o, QLatin1StringView("ver"), version);
        Fields::readWord(o, QLatin1StringView("for"), formachine, machines, 0);
        Fields::readText(o, QLatin1StringView("not"), notes);
        Fields::readMinutes(o, QLatin1StringView("tim"), worktime);
        Fields::readText(o, QLatin1StringView("var"), variable);
        Fields::readWord(o, QLatin1StringView("obt"), obtained, origins, 0);
        Fields::readText(o, QLatin1StringView("aut"), author);
    }
    void write(ObjectWriter &out) const
    {
        out.text(QLatin1StringView("cre"), Fields::localDateTimeText(created, Fields::LibraryDateFormat));
        out.text(QLatin1StringView("mod"), Fields::localDateTimeText(modified, Fields::LibraryDateFormat));
        out.text(QLatin1StringView("nam"), name);
        out.text(QLatin1StringView("ver"), QString::number(version));
        out.text(QLatin1StringView("for"), formachine == 1 ? QStringLiteral("V8") : QStringLiteral("V5 V7"));
        out.text(QLatin1StringView("not"), notes);
        out.text(QLatin1StringView("tim"), Fields::minutesText(worktime));
        out.text(QLatin1StringView("var"), variable);
        out.text(QLatin1StringView("obt"), QStringLiteral("Calc"));
        out.text(QLatin1StringView("aut"), author);
    }
};

QString word(QRandomGenerator &rng, int minLength, int maxLength)
{
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzéüøçàABCDEFGHIJ    ");
    const int length = minLength + rng.bounded(maxLength - minLength + 1);
    QString out;
    for (int i = 0; i < length; ++i)
        out += letters.at(rng.bounded(letters.size()));
    return out;
}

double bestOf(int runs, const std::function<void()> &work)
{
    double best = 1e100;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main()
{
    QRandomGenerator rng(42);
    RecordBase<BenchPreset> base(QStringLiteral("presets"));
    for (int i = 0; i < 5000; ++i) {
        BenchPreset p;
        p.created = {QDate(2024, 1 + rng.bounded(12), 1 + rng.bounded(28)), QTime(rng.bounded(24), rng.bounded(60))};
        p.modified = {p.created.date.addDays(rng.bounded(300)), p.created.time};
        p.name = word(rng, 10, 40);
        p.version = rng.bounded(20);
        p.formachine = rng.bounded(2);
        p.notes = word(rng, 0, 30);
        p.worktime = QTime(0, 1 + rng.bounded(59));
        p.variable = QString::number(100 + rng.bounded(900000)) + QStringLiteral(".0");
        p.author = word(rng, 4, 12);
        base.append(p);
    }

    QTemporaryDir dir;
    base.setPath(dir.filePath(QStringLiteral("presets.dat")));
    base.saveBase();
    QFile file(base.path());
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const int runs = 15;

    const double bareDecode = bestOf(runs, [&] { volatile auto v = QCborValue::fromCbor(bytes).isMap(); (void)v; });
    RecordBase<BenchPreset> reader(QStringLiteral("presets"));
    reader.setPath(base.path());
    const double read = bestOf(runs, [&] { reader.readBase(); });
    const double viaJson = bestOf(runs, [&] { volatile auto n = QCborValue::fromCbor(bytes).toMap().toJsonObject().size(); (void)n; });

    const double streamEncode = bestOf(runs, [&] {
        QByteArray out;
        QCborStreamWriter w(&out);
        w.startMap(2);
        w.append(QLatin1StringView("presets"));
        w.startArray(base.count());
        for (const BenchPreset &p : base.records()) {
            w.startMap(10);
            w.append(QLatin1StringView("aut")); w.append(p.author);
            w.append(QLatin1StringView("cre")); w.append(Fields::localDateTimeText(p.created, Fields::LibraryDateFormat));
            w.append(QLatin1StringView("for")); w.append(p.formachine == 1 ? QLatin1StringView("V8") : QLatin1StringView("V5 V7"));
            w.append(QLatin1StringView("mod")); w.append(Fields::localDateTimeText(p.modified, Fields::LibraryDateFormat));
            w.append(QLatin1StringView("nam")); w.append(p.name);
            w.append(QLatin1StringView("not")); w.append(p.notes);
            w.append(QLatin1StringView("obt")); w.append(QLatin1StringView("Calc"));
            w.append(QLatin1StringView("tim")); w.append(Fields::minutesText(p.worktime));
            w.append(QLatin1StringView("var")); w.append(p.variable);
            w.append(QLatin1StringView("ver")); w.append(QString::number(p.version));
            w.endMap();
        }
        w.endArray();
        w.append(QLatin1StringView("version"));
        w.append(QLatin1StringView("1"));
        w.endMap();
    });
    const double encode = bestOf(runs, [&] { QJsonObject root; base.writeJson(root); volatile auto n = DataFile::encode(root).size(); (void)n; });
    const double direct = bestOf(runs, [&] { CborObjectWriter w; base.write(w); QByteArray out; w.finish(out); volatile auto n = out.size(); (void)n; });
    const double save = bestOf(runs, [&] { base.saveBase(); });

    std::printf("5000 presets, %lld bytes, best of %d runs\n", (long long)bytes.size(), runs);
    std::printf("  bare QCborValue::fromCbor   %8.2f ms\n", bareDecode);
    std::printf("  readBase                    %8.2f ms  (%.2f x bare decode; target <= 1.5)\n", read, read / bareDecode);
    std::printf("  decode + toJsonObject only  %8.2f ms  (%.2f x bare decode, for comparison)\n", viaJson, viaJson / bareDecode);
    std::printf("  QCborStreamWriter encode    %8.2f ms\n", streamEncode);
    std::printf("  via QJsonObject (no file)   %8.2f ms  (%.2f x stream encode, for comparison)\n", encode, encode / streamEncode);
    std::printf("  record writer (no file)     %8.2f ms  (%.2f x stream encode)\n", direct, direct / streamEncode);
    std::printf("  saveBase                    %8.2f ms  (%.2f x stream encode; target <= 2)\n", save, save / streamEncode);
    return 0;
}
