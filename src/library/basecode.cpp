#include "library/basecode.h"

#include <QCoreApplication>

QString BaseCode::word(int code)
{
    switch (code) {
    case Client:
        return QCoreApplication::translate("BaseCode", "Client");
    case General:
        return QCoreApplication::translate("BaseCode", "General");
    case Genuine:
        return QCoreApplication::translate("BaseCode", "Legitimate");
    default:
        return {};
    }
}
