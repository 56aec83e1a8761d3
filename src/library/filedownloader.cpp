#include "library/filedownloader.h"

#include "store/logging.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

FileDownloader::FileDownloader(QObject *parent)
    : QObject(parent)
{
}

FileDownloader::~FileDownloader()
{
    if (manager)
        disconnect(manager, nullptr, this, nullptr);
}

bool FileDownloader::download(const QUrl &url)
{
    if (running)
        return false;
    if (!manager) {
        manager = new QNetworkAccessManager(this);
        connect(manager, &QNetworkAccessManager::finished, this, &FileDownloader::fileDownloaded);
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(UserAgent.data(), UserAgent.size()));
    if (ssl)
        request.setSslConfiguration(*ssl);
    qCDebug(lcLibrary) << "download" << url.toString();
    running = true;
    QNetworkReply *reply = manager->get(request);
    // A whole deadline, not only a pause between bytes: a server that trickles still ends.
    QTimer::singleShot(limit, reply, [reply] {
        if (reply->isRunning())
            reply->abort();
    });
    return true;
}

void FileDownloader::fileDownloaded(QNetworkReply *reply)
{
    running = false;
    data = reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::OperationCanceledError)
        error = tr("no answer within %1 s").arg(double(limit.count()) / 1000.0);
    else if (reply->error() != QNetworkReply::NoError)
        error = reply->errorString();
    else if (status < 200 || status > 299)
        error = tr("the server answered %1").arg(status);
    else
        error.clear();
    if (!error.isEmpty())
        qCWarning(lcLibrary) << "Download failed:" << error;
    reply->deleteLater();
    emit downloaded();
}
