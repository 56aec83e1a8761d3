#pragma once

#include <QIcon>
#include <QString>

// How desktops know the application: its reverse-DNS id (the name of the installed desktop
// entry, icon and metainfo file) and its icon.
namespace AppIdentity {

QString id();
// The window icon in every size a window shows, each drawn at that size rather than scaled.
QIcon icon();

} // namespace AppIdentity
