#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

// How desktops know the application: its reverse-DNS id (the name of the installed desktop
// entry, icon and metainfo file) and its icon.
namespace AppIdentity {

QString id();
// The window icon in every size a window shows, each drawn at that size rather than scaled, in
// two steps: decoding the images, which any thread may do, then the icon made of them on the
// thread of the window.
QList<QImage> iconImages();
QIcon icon(const QList<QImage> &images);

} // namespace AppIdentity
