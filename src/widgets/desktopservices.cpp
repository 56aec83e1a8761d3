#include "widgets/desktopservices.h"

#include "store/logging.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>

DesktopServices::DesktopServices(QUrl presetsUrl)
    : url(std::move(presetsUrl))
{
}

QString DesktopServices::openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString DesktopServices::saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

bool DesktopServices::confirm(QWidget *parent, const QString &title, const QString &question, const QString &acceptText)
{
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::NoButton, parent);
    QPushButton *accept = box.addButton(acceptText, QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == accept;
}

int DesktopServices::choose(QWidget *parent, const QString &title, const QString &label, const QStringList &items)
{
    bool ok = false;
    const QString picked = QInputDialog::getItem(parent, title, label, items, 0, false, &ok);
    return ok ? int(items.indexOf(picked)) : -1;
}

void DesktopServices::restartApplication()
{
    // The same executable with the same arguments, handed over as a list: nothing is run through
    // a shell. The new instance reads the files this one has just written.
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!QProcess::startDetached(program, arguments))
        qCWarning(lcApp) << "Couldn't start" << program << "again; start it by hand";
    QCoreApplication::quit(); // the window's normal shutdown follows when the event loop ends
}
