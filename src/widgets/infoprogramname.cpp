#include "widgets/infoprogramname.h"

#include "ui_infoprogramname.h"

InfoProgramName::InfoProgramName(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::InfoProgramName>())
{
    ui->setupUi(this); // the form connects OK to accept and Cancel to reject
}

InfoProgramName::~InfoProgramName() = default;
