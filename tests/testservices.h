#pragma once

#include "widgets/pageservices.h"

#include <QStringList>
#include <QUrl>

// Page services for tests: dialogs are answered from lists the test fills, questions and choices
// are recorded and answered from a list (Cancel once it is empty), and a restart is only counted.
// Nothing real ever opens, so a window under test never waits on a modal dialog.
class TestServices : public PageServices
{
public:
    QString openFileName(QWidget *, const QString &caption, const QString &dir, const QString &filter) override
    {
        asked << caption + '|' + dir + '|' + filter;
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString saveFileName(QWidget *, const QString &caption, const QString &dir, const QString &filter) override
    {
        asked << caption + '|' + dir + '|' + filter;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    bool confirm(QWidget *, const QString &, const QString &question, const QString &) override
    {
        questions << question;
        return confirmAnswers.isEmpty() ? false : confirmAnswers.takeFirst();
    }
    int choose(QWidget *, const QString &, const QString &, const QStringList &items) override
    {
        choices << items;
        return chooseAnswers.isEmpty() ? -1 : chooseAnswers.takeFirst();
    }
    void restartApplication() override { ++restarts; }
    QUrl presetsUrl() const override { return url; }

    QStringList openAnswers;
    QStringList saveAnswers;
    QList<bool> confirmAnswers;
    QList<int> chooseAnswers; // -1 (cancel) once it is empty
    QList<QStringList> choices;
    QStringList asked;
    QStringList questions;
    int restarts = 0;
    QUrl url;
};
