#pragma once

#include "app/mainwindow.h"

#include <memory>

// Seams for a window that hears no device around: the system picks the announcement port, and
// nothing sends to it.
inline MainWindow::Seams deafToDevices(std::shared_ptr<PageServices> services = {})
{
    MainWindow::Seams seams;
    seams.discoveryPort = 0;
    seams.services = std::move(services);
    return seams;
}
