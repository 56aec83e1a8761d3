#include "library/basecode.h"

QString BaseCode::word(int code)
{
    switch (code) {
    case Client:
        return QStringLiteral("Client");
    case General:
        return QStringLiteral("General");
    case Genuine:
        return QStringLiteral("Legitimate");
    default:
        return {};
    }
}
