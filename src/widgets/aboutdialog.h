#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class AboutDialog;
}

// Name, release, build date and source revision of the application. Built once and only shown
// and hidden afterwards.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;

    static QString release();
    static QString buildDate();
    static QString revision();

private:
    void on_pushButton_clicked();

    std::unique_ptr<Ui::AboutDialog> ui;
};
