// Reading and saving a base of 5,000 presets against the bare CBOR decode and a hand-written
// stream encode of the same records. Prints the figures and their ratios; the last line is the
// larger of the two (target 1.1 for each). An argument sets the runs of each figure (15), e.g. 1
// under callgrind, where the inclusive costs of readBase, saveBase and the two yardsticks are
// the figures to compare.
#include "library/presetbase.h"

#include <QCborStreamWriter>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <functional>

namespace {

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

int main(int argc, char *argv[])
{
    QRandomGenerator rng(42);
    PresetBase base;
    for (int i = 0; i < 5000; ++i) {
        Preset p;
        p.created = {QDate(2024, 1 + rng.bounded(12), 1 + rng.bounded(28)), QTime(rng.bounded(24), rng.bounded(60))};
        p.modified = {p.created.date.addDays(rng.bounded(300)), p.created.time};
        p.name = word(rng, 10, 40);
        p.version = rng.bounded(20);
        p.formachine = rng.bounded(2);
        p.notes = word(rng, 0, 30);
        p.worktime = QTime(0, 1 + rng.bounded(59));
        p.variable = QString::number(100 + rng.bounded(900000)) + QStringLiteral(".0");
        p.obtained = rng.bounded(3);
        p.author = word(rng, 4, 12);
        base.append(p);
    }

    QTemporaryDir dir;
    base.setPath(dir.filePath(QStringLiteral("presets.dat")));
    base.saveBase();
    QFile file(base.path());
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    const double bareDecode = bestOf(runs, [&] { volatile auto v = QCborValue::fromCbor(bytes).isMap(); (void)v; });
    PresetBase reader;
    reader.setPath(base.path());
    const double read = bestOf(runs, [&] { reader.readBase(); });
    const double viaJson = bestOf(runs, [&] { volatile auto n = QCborValue::fromCbor(bytes).toMap().toJsonObject().size(); (void)n; });

    const double streamEncode = bestOf(runs, [&] {
        QByteArray out;
        QCborStreamWriter w(&out);
        w.startMap(2);
        w.append(QLatin1StringView("presets"));
        w.startArray(base.count());
        for (const Preset &p : base.records()) {
            w.startMap(10);
            w.append(QLatin1StringView("aut")); w.append(p.author);
            w.append(QLatin1StringView("cre")); w.append(Fields::dateTimeText(p.created, Fields::LibraryDateFormat));
            w.append(QLatin1StringView("for")); w.append(Preset::formachineWord(p.formachine));
            w.append(QLatin1StringView("mod")); w.append(Fields::dateTimeText(p.modified, Fields::LibraryDateFormat));
            w.append(QLatin1StringView("nam")); w.append(p.name);
            w.append(QLatin1StringView("not")); w.append(p.notes);
            w.append(QLatin1StringView("obt")); w.append(Preset::obtainedWord(p.obtained));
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
    // What no encode pays: the same bytes written beside the file, flushed to the disk and
    // renamed over it, as every save does.
    const double durableWrite = bestOf(runs, [&] {
        QSaveFile out(base.path());
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        out.commit();
    });

    std::printf("5000 presets, %lld bytes, best of %d runs\n", (long long)bytes.size(), runs);
    std::printf("  bare QCborValue::fromCbor   %8.2f ms\n", bareDecode);
    std::printf("  readBase                    %8.2f ms  (%.2f x bare decode; target <= 1.1)\n", read, read / bareDecode);
    std::printf("  decode + toJsonObject only  %8.2f ms  (%.2f x bare decode, for comparison)\n", viaJson, viaJson / bareDecode);
    std::printf("  QCborStreamWriter encode    %8.2f ms\n", streamEncode);
    std::printf("  via QJsonObject (no file)   %8.2f ms  (%.2f x stream encode, for comparison)\n", encode, encode / streamEncode);
    std::printf("  record writer (no file)     %8.2f ms  (%.2f x stream encode)\n", direct, direct / streamEncode);
    std::printf("  saveBase                    %8.2f ms  (%.2f x stream encode; target <= 1.1)\n", save, save / streamEncode);
    std::printf("  the atomic write alone      %8.2f ms  (same bytes through QSaveFile)\n", durableWrite);
    std::printf("  saveBase less that write    %8.2f ms  (%.2f x stream encode)\n", save - durableWrite,
                (save - durableWrite) / streamEncode);
    const double ratio = std::max(read / bareDecode, save / streamEncode);
    std::printf("ratio: %.2f (target <= 1.1)\n", ratio);
    return ratio <= 1.1 ? 0 : 2;
}
