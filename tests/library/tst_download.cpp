// The genuine preset download against a real HTTPS server on loopback, with a certificate made
// for the test and trusted through the downloader's TLS configuration.
#include "library/filedownloader.h"
#include "library/genuinedownload.h"
#include "library/presetbase.h"

#include "loopback.h"
#include "testhttps.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

QByteArray presetFile(const QStringList &names)
{
    QCborArray presets;
    for (const QString &name : names)
        presets.append(QCborMap{{QStringLiteral("nam"), name}, {QStringLiteral("ver"), QStringLiteral("1")}});
    return QCborValue(QCborMap{{QStringLiteral("presets"), presets}, {QStringLiteral("version"), QStringLiteral("1")}}).toCbor();
}

QStringList namesOf(const PresetBase &base)
{
    QStringList names;
    for (const Preset &preset : base.records())
        names << preset.name;
    return names;
}

} // namespace

class TestDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void goodFileReplacesTheBase();
    void requestIsAPlainGetWithTheUserAgent();
    void failuresKeepTheBase_data();
    void failuresKeepTheBase();
    void secondPressWhileOneRunsSendsNothing();
    void unknownCertificateIsRefused();
    void urlChoice_data();
    void urlChoice();

private:
    // Runs one download to its end; returns the failure (empty when the base took the body).
    QString download(FileDownloader &downloader, const QUrl &url, PresetBase &base);

    QTemporaryDir dir;
    QString address;
    QSslCertificate certificate;
    QSslKey key;
};

void TestDownload::initTestCase()
{
    QVERIFY2(QSslSocket::supportsSsl(), "Qt has no TLS backend");
    address = Loopback::freeAddress(0);
    QVERIFY(!address.isEmpty());
    certificate = TestHttps::makeCertificate(dir.path(), address, &key);
    QVERIFY2(!certificate.isNull() && !key.isNull(), "making a test certificate needs openssl (scripts/install-deps)");
}

QString TestDownload::download(FileDownloader &downloader, const QUrl &url, PresetBase &base)
{
    QSignalSpy done(&downloader, &FileDownloader::downloaded);
    if (!downloader.download(url))
        return QStringLiteral("not sent");
    if (!done.wait(20000))
        return QStringLiteral("never finished");
    const QString failure = downloader.errorText();
    return failure.isEmpty() ? GenuineDownload::takeInto(base, downloader.downloadedData()) : failure;
}

void TestDownload::goodFileReplacesTheBase()
{
    TestHttps::Server server(certificate, key);
    QVERIFY(server.listen(address));
    server.reply(200, presetFile({"Three", "One", "Two"}));

    FileDownloader downloader;
    downloader.setSslConfiguration(TestHttps::trusting(certificate));
    PresetBase base;
    base.append(Preset{});
    base.setCurrent(1);
    QCOMPARE(download(downloader, server.url(), base), QString());
    QCOMPARE(namesOf(base), (QStringList{"Three", "One", "Two"}));
    QCOMPARE(base.current(), 0);
}

void TestDownload::requestIsAPlainGetWithTheUserAgent()
{
    TestHttps::Server server(certificate, key);
    QVERIFY(server.listen(address));
    server.reply(200, presetFile({"A"}));
    FileDownloader downloader;
    downloader.setSslConfiguration(TestHttps::trusting(certificate));
    PresetBase base;
    QCOMPARE(download(downloader, server.url(), base), QString());

    QCOMPARE(server.requests.size(), 1);
    const QList<QByteArray> head = server.requests.first().split('\n');
    QCOMPARE(head.first(), QByteArray("GET /info/genpresets.dat HTTP/1.1\r"));
    const QByteArray agent = "User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                             "Chrome/91.0.4472.124 Safari/537.36\r";
    QCOMPARE(head.count(agent), 1);
    for (const QByteArray &line : head)
        QVERIFY2(!line.startsWith("Authorization") && !line.startsWith("Cookie") && !line.startsWith("Content-Length"), line);
}

void TestDownload::failuresKeepTheBase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("failure");

    QTest::newRow("404") << "reply" << 404 << presetFile({"X"}) << "Not Found";
    QTest::newRow("500") << "reply" << 500 << QByteArray() << "Internal Server Error";
    QTest::newRow("garbage body") << "reply" << 200 << QByteArray("<html>moved</html>") << "not a preset file";
    QTest::newRow("empty body") << "reply" << 200 << QByteArray() << "empty";
    QTest::newRow("map without presets") << "reply" << 200
                                         << QCborValue(QCborMap{{QStringLiteral("programs"), QCborArray{}}}).toCbor()
                                         << "no presets";
    QTest::newRow("an empty presets array") << "reply" << 200
                                            << QCborValue(QCborMap{{QStringLiteral("presets"), QCborArray{}}}).toCbor()
                                            << "the file holds no presets";
    QTest::newRow("presets not an array") << "reply" << 200
                                          << QCborValue(QCborMap{{QStringLiteral("presets"), QStringLiteral("x")}}).toCbor()
                                          << "no presets";
    QTest::newRow("connection refused") << "refused" << 0 << QByteArray() << "refused";
    QTest::newRow("time-out") << "silent" << 0 << QByteArray() << "no answer within 0.3 s";
    QTest::newRow("time-out while bytes trickle in") << "trickle" << 0 << QByteArray() << "no answer within 0.3 s";
}

void TestDownload::failuresKeepTheBase()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);

    TestHttps::Server server(certificate, key);
    QVERIFY(server.listen(address));
    if (kind == "silent")
        server.neverReply();
    else if (kind == "trickle")
        server.trickle();
    else
        server.reply(status, body, status == 404 ? "Not Found" : status == 500 ? "Internal Server Error" : "OK");

    FileDownloader downloader;
    downloader.setSslConfiguration(TestHttps::trusting(certificate));
    downloader.setTimeout(300ms);
    PresetBase base;
    base.append(Preset{});
    base.records()[0].name = QStringLiteral("kept");
    const QString got = download(downloader, kind == "refused" ? TestHttps::refusingUrl(address) : server.url(), base);
    QVERIFY2(got.contains(failure, Qt::CaseInsensitive), qPrintable(got));
    QCOMPARE(namesOf(base), QStringList{"kept"});
    QVERIFY(!downloader.busy());
}

void TestDownload::secondPressWhileOneRunsSendsNothing()
{
    TestHttps::Server server(certificate, key);
    QVERIFY(server.listen(address));
    server.neverReply();
    FileDownloader downloader;
    downloader.setSslConfiguration(TestHttps::trusting(certificate));
    downloader.setTimeout(2s);
    QSignalSpy done(&downloader, &FileDownloader::downloaded);
    QVERIFY(downloader.download(server.url()));
    QTRY_COMPARE(server.requests.size(), 1);
    QVERIFY(downloader.busy());
    QVERIFY(!downloader.download(server.url()));
    QVERIFY(done.wait(10000));
    QCOMPARE(done.count(), 1);
    QCOMPARE(server.connections, 1);
    // Once it has ended, the next press sends again.
    server.reply(200, presetFile({"A"}));
    PresetBase base;
    QCOMPARE(download(downloader, server.url(), base), QString());
    QCOMPARE(namesOf(base), QStringList{"A"});
}

void TestDownload::unknownCertificateIsRefused()
{
    TestHttps::Server server(certificate, key);
    QVERIFY(server.listen(address));
    server.reply(200, presetFile({"A"}));
    FileDownloader downloader; // trusts the system's authorities only
    PresetBase base;
    const QString got = download(downloader, server.url(), base);
    QVERIFY2(!got.isEmpty(), "an unknown certificate was accepted");
    QCOMPARE(base.count(), 0);
}

void TestDownload::urlChoice_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QUrl>("expected");

    const QUrl other("https://127.9.9.9:4443/info/genpresets.dat");
    QTest::newRow("nothing set gives the default") << "" << "" << GenuineDownload::defaultUrl();
    QTest::newRow("variable") << "" << other.toString() << other;
    QTest::newRow("option wins over the variable") << other.toString() << "https://127.1.1.1/x" << other;
    QTest::newRow("not an absolute URL is refused") << "genpresets.dat" << "" << QUrl();
    QTest::newRow("not a URL at all") << "" << "https://exa mple.com/%zz" << QUrl();
}

void TestDownload::urlChoice()
{
    QFETCH(QString, option);
    QFETCH(QString, variable);
    QFETCH(QUrl, expected);
    QCOMPARE(GenuineDownload::chooseUrl(option, variable), expected);
    QCOMPARE(GenuineDownload::defaultUrl().scheme(), QStringLiteral("https"));
    QCOMPARE(GenuineDownload::defaultUrl().path(), QStringLiteral("/info/genpresets.dat"));
}

QTEST_GUILESS_MAIN(TestDownload)
#include "tst_download.moc"
