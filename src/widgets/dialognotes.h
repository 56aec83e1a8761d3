#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class DialogNotes;
}

// Editor of one history note: its text and one of four colours. It never touches the history:
// the main window's refresh tick takes an accepted edit (takeAccepted) and stores it.
class DialogNotes : public QDialog
{
    Q_OBJECT

public:
    explicit DialogNotes(QWidget *parent = nullptr);
    ~DialogNotes() override;

    // A colour code outside 0..3 is kept but leaves the text area's colour as it was.
    void setNote(const QString &text, const QString &date, int colour);
    QString noteText() const;
    int noteColour() const { return m_noteColour; }
    // Whether OK was pressed since the last call.
    bool takeAccepted();

    static QString colourStyle(int colour); // empty for codes outside 0..3

private:
    void chooseColour(int colour);
    void on_pushButton_notes_color_white_clicked() { chooseColour(0); }
    void on_pushButton_notes_colorR_clicked() { chooseColour(1); }
    void on_pushButton_notes_colorY_clicked() { chooseColour(2); }
    void on_pushButton_notes_colorG_clicked() { chooseColour(3); }
    void on_pushButton_notes_clear_clicked();
    void on_buttonBox_accepted() { m_noteAccepted = true; }

    std::unique_ptr<Ui::DialogNotes> ui;
    int m_noteColour = 0;
    bool m_noteAccepted = false;
};
