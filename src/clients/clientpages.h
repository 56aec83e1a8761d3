#pragma once

#include <QString>

class ClientBase;

namespace Ui {
class MainWindow;
}

// The Client selection page (0) and the Client page (1).
class ClientPages
{
public:
    ClientPages(Ui::MainWindow &ui, ClientBase &clients);

    void enterSelection();
    void leaveSelection();
    void enterClient();
    void leaveClient();
    void fillClientTable();

    // The 250 ms refresh while the page is shown.
    void refreshSelection();
    void refreshClient();

    // Other pages hold back what needs a client while none is named.
    bool clientNameEmpty() const;
    // An edit accepted in the notes dialog, for the history record under the cursor.
    void storeNote(const QString &text, int colour);

private:
    Ui::MainWindow &ui;
    ClientBase &clients;
};
