#pragma once

#include "widgets/pageservices.h"

// The real file dialogs, message boxes and the real restart.
class DesktopServices : public PageServices
{
public:
    explicit DesktopServices(QUrl presetsUrl);

    QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override;
    bool confirm(QWidget *parent, const QString &title, const QString &question, const QString &acceptText) override;
    int choose(QWidget *parent, const QString &title, const QString &label, const QStringList &items) override;
    void restartApplication() override;
    QUrl presetsUrl() const override { return url; }

private:
    QUrl url;
};
