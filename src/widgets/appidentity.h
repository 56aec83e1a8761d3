#pragma once

#include <QIcon>
#include <QString>

// How desktops know the application: its reverse-DNS id (the name of the installed desktop
// entry, icon and metainfo file) and its icon.
namespace AppIdentity {

QString id();
// The icon in every size it is drawn at, so no size is scaled from a far larger one.
QIcon icon();

} // namespace AppIdentity
