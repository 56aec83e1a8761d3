#include "widgets/aboutdialog.h"

#include "ui_aboutdialog.h"
#include "widgets/buildinfo.h"

#include <QPushButton>

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::AboutDialog>())
{
    // The images live in this static library; nothing else would pull them into the program.
    Q_INIT_RESOURCE(resources);
    ui->setupUi(this);
    connect(ui->pushButton, &QPushButton::clicked, this, &AboutDialog::on_pushButton_clicked);
    ui->label_buildDate->setText(buildDate());
    ui->label_release->setText(release());
    ui->label_gitVersion->setText(revision());
}

AboutDialog::~AboutDialog() = default;

QString AboutDialog::release()
{
    return QStringLiteral("0.1.6");
}

QString AboutDialog::buildDate()
{
    return QStringLiteral("20.3.2026");
}

QString AboutDialog::revision()
{
    return QStringLiteral(VOREL_GIT_REVISION);
}

void AboutDialog::on_pushButton_clicked()
{
    close();
}
