#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class InfoProgramName;
}

// Tells the user that a program needs a name before it can go to the work list. OK and Cancel
// both close it.
class InfoProgramName : public QDialog
{
    Q_OBJECT

public:
    explicit InfoProgramName(QWidget *parent = nullptr);
    ~InfoProgramName() override;

private:
    std::unique_ptr<Ui::InfoProgramName> ui;
};
