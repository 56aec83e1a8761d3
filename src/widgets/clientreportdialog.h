#pragma once

#include "widgets/clientreport.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;

// Asks which part of the history a report covers: from and to, each optional (the whole history
// when neither is ticked).
class ClientReportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ClientReportDialog(QWidget *parent = nullptr);

    // Sets both dates and unticks both ends.
    void reset(QDate today);
    ClientReport::Range range() const;

private:
    QCheckBox *fromBox = nullptr;
    QDateEdit *fromEdit = nullptr;
    QCheckBox *toBox = nullptr;
    QDateEdit *toEdit = nullptr;
};
