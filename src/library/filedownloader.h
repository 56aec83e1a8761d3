#pragma once

#include <QByteArray>
#include <QObject>
#include <QSslConfiguration>
#include <QString>

#include <chrono>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

// Fetches one file over HTTPS for the genuine preset update. One request at a time; the body of
// the last finished reply is kept, and errorText() says why it is not usable.
class FileDownloader : public QObject
{
    Q_OBJECT

public:
    // What the maker's server expects to see.
    static constexpr QByteArrayView UserAgent =
        "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/91.0.4472.124 Safari/537.36";

    explicit FileDownloader(QObject *parent = nullptr);
    ~FileDownloader() override;

    // Sends the GET; false (and nothing sent) while the previous request still runs.
    bool download(const QUrl &url);
    bool busy() const { return running; }

    QByteArray downloadedData() const { return data; }
    // Empty when the last reply came back whole with a success status.
    QString errorText() const { return error; }

    // Which certificate authorities a reply must be signed by (the system's unless set).
    void setSslConfiguration(const QSslConfiguration &configuration) { ssl = configuration; }
    // A request that has not finished within this time is given up (the next request on).
    void setTimeout(std::chrono::milliseconds timeout) { limit = timeout; }

signals:
    void downloaded();

public slots:
    void fileDownloaded(QNetworkReply *reply);

private:
    QNetworkAccessManager *manager = nullptr;
    QByteArray data;
    QString error;
    // The network stack and the system's certificates are loaded at the first request, not at
    // start-up, which they would slow by a good part.
    std::optional<QSslConfiguration> ssl;
    std::chrono::milliseconds limit{30000};
    bool running = false;
};
