#pragma once

#include "app/mainwindow.h"
#include "testservices.h"

#include <memory>

// Seams for a window that hears no device around: the system picks the announcement port, and
// nothing sends to it. Without services of the test's own, questions are answered Cancel and no
// real dialog opens.
inline MainWindow::Seams deafToDevices(std::shared_ptr<PageServices> services = {})
{
    MainWindow::Seams seams;
    seams.discoveryPort = 0;
    seams.services = services ? std::move(services) : std::make_shared<TestServices>();
    return seams;
}
