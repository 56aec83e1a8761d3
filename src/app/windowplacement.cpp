#include "app/windowplacement.h"

#include <algorithm>

QRect WindowPlacement::firstGeometry(const QRect &available, const QSize &minimum)
{
    const QSize size = QSize(available.width() / 3, available.height() / 2).expandedTo(minimum);
    const int x = available.x() + std::max(0, (available.width() - size.width()) / 2);
    const int y = available.y() + std::max(0, (available.height() - size.height()) / 2);
    return QRect(QPoint(x, y), size);
}
