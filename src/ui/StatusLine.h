#pragma once

#include <QObject>
#include <QString>

class QLabel;
class StudySession;

// The status bar's text: the question file's name, and in word-button mode
// the number and counts of the question on display. It follows the session:
// a question shown writes its counts, and counts that changed under it (a
// restore, a carried history, a clear) are written anew at once.
class StatusLine : public QObject
{
    Q_OBJECT

public:
    StatusLine(QLabel* label, StudySession& session, QObject* parent);

    QString Text() const;
    // Shows text alone (the file's name), without a question's counts.
    void Show(const QString& text);

protected:
    // A message over the bar is shown again when the text shows itself anew.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowQuestion();

    QLabel* label;
    StudySession& session;
    bool counts = false; // the text is the question on display's
};
