#pragma once

#include <QRect>
#include <QSize>

namespace WindowPlacement {

// Where the window opens when no geometry was stored: a third of the available width and half
// of its height, centred. Never smaller than the pages need (`minimum`), and never with its
// top-left corner off the available area, even when it does not fit.
QRect firstGeometry(const QRect &available, const QSize &minimum);

} // namespace WindowPlacement
