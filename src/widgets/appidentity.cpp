#include "widgets/appidentity.h"

#include "widgets/buildinfo.h"

// The images live in a static library; Q_INIT_RESOURCE cannot stand inside a namespace.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

QString AppIdentity::id()
{
    return QStringLiteral(VOREL_APP_ID);
}

QIcon AppIdentity::icon()
{
    initResources();
    QIcon icon;
    // 512 is for the installed theme; a window never shows it, and decoding it costs start-up time.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/vorelstudio-%1.png").arg(size), QSize(size, size));
    return icon;
}
