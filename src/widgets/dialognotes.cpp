#include "widgets/dialognotes.h"

#include "ui_dialognotes.h"

#include <QPushButton>

DialogNotes::DialogNotes(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::DialogNotes>())
{
    ui->setupUi(this);
    connect(ui->pushButton_notes_color_white, &QPushButton::clicked, this, &DialogNotes::on_pushButton_notes_color_white_clicked);
    connect(ui->pushButton_notes_colorR, &QPushButton::clicked, this, &DialogNotes::on_pushButton_notes_colorR_clicked);
    connect(ui->pushButton_notes_colorY, &QPushButton::clicked, this, &DialogNotes::on_pushButton_notes_colorY_clicked);
    connect(ui->pushButton_notes_colorG, &QPushButton::clicked, this, &DialogNotes::on_pushButton_notes_colorG_clicked);
    connect(ui->pushButton_notes_clear, &QPushButton::clicked, this, &DialogNotes::on_pushButton_notes_clear_clicked);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &DialogNotes::on_buttonBox_accepted);
}

DialogNotes::~DialogNotes() = default;

QString DialogNotes::colourStyle(int colour)
{
    switch (colour) {
    case 0:
        return QStringLiteral("background-color: rgb(255, 255, 255);");
    case 1:
        return QStringLiteral("background-color: rgb(255, 200, 200);");
    case 2:
        return QStringLiteral("background-color: rgb(255, 255, 200);");
    case 3:
        return QStringLiteral("background-color: rgb(200, 255, 200);");
    default:
        return {};
    }
}

void DialogNotes::setNote(const QString &text, const QString &date, int colour)
{
    ui->plainTextEdit_notes->setPlainText(text);
    ui->label_notes_date->setText(date);
    m_noteColour = colour;
    const QString style = colourStyle(colour);
    if (!style.isEmpty())
        ui->plainTextEdit_notes->setStyleSheet(style);
}

QString DialogNotes::noteText() const
{
    return ui->plainTextEdit_notes->toPlainText();
}

bool DialogNotes::takeAccepted()
{
    const bool accepted = m_noteAccepted;
    m_noteAccepted = false;
    return accepted;
}

void DialogNotes::chooseColour(int colour)
{
    m_noteColour = colour;
    ui->plainTextEdit_notes->setStyleSheet(colourStyle(colour));
}

void DialogNotes::on_pushButton_notes_clear_clicked()
{
    ui->plainTextEdit_notes->clear();
}
