#include "widgets/clientreportdialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ClientReportDialog::ClientReportDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ClientReportDialog"));
    setWindowTitle(tr("Client report"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(tr("The report holds the whole history unless a date limits it."), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *form = new QFormLayout;
    const auto dateRow = [this, form](const QString &label, const char *boxName, const char *editName,
                                      QCheckBox *&box, QDateEdit *&edit) {
        box = new QCheckBox(label, this);
        box->setObjectName(QLatin1StringView(boxName));
        edit = new QDateEdit(this);
        edit->setObjectName(QLatin1StringView(editName));
        edit->setCalendarPopup(true);
        edit->setEnabled(false);
        connect(box, &QCheckBox::toggled, edit, &QWidget::setEnabled);
        form->addRow(box, edit);
    };
    dateRow(tr("From"), "checkBox_report_from", "dateEdit_report_from", fromBox, fromEdit);
    dateRow(tr("To"), "checkBox_report_to", "dateEdit_report_to", toBox, toEdit);
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox_report"));
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Save PDF…"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void ClientReportDialog::reset(QDate today)
{
    fromBox->setChecked(false);
    toBox->setChecked(false);
    fromEdit->setDate(today.addMonths(-1));
    toEdit->setDate(today);
}

ClientReport::Range ClientReportDialog::range() const
{
    ClientReport::Range range;
    if (fromBox->isChecked())
        range.from = fromEdit->date();
    if (toBox->isChecked())
        range.to = toEdit->date();
    return range;
}
