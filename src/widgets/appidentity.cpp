#include "widgets/appidentity.h"

#include "widgets/buildinfo.h"

#include <QPixmap>

// The images live in a static library; Q_INIT_RESOURCE cannot stand inside a namespace.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

QString AppIdentity::id()
{
    return QStringLiteral(VOREL_APP_ID);
}

QList<QImage> AppIdentity::iconImages()
{
    initResources();
    QList<QImage> images;
    // 512 is for the installed theme; a window never shows it, and decoding it costs start-up time.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        images.append(QImage(QStringLiteral(":/icons/vorelstudio-%1.png").arg(size)));
    return images;
}

QIcon AppIdentity::icon(const QList<QImage> &images)
{
    QIcon icon;
    for (const QImage &image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}
