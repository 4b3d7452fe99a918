#include "ui/StatusLine.h"

#include "quiz/StudySession.h"

#include <QLabel>

StatusLine::StatusLine(QLabel* statusLabel, StudySession& studySession, QObject* parent)
    : QObject(parent), label(statusLabel), session(studySession)
{
    connect(&session, &StudySession::questionShown, this, [this] {
        if (const auto rules = session.Rules(); rules && rules->wordButtons)
            ShowQuestion();
    });
    connect(&session, &StudySession::tableReset, this, [this] {
        if (counts && session.State().HoldsRecord(session.State().CurrentIndex))
            ShowQuestion();
    });
}

QString StatusLine::Text() const
{
    return label->text();
}

void StatusLine::Show(const QString& text)
{
    label->setText(text);
    counts = false;
}

void StatusLine::ShowQuestion()
{
    const Module1& m = session.State();
    const QuestionRecord& r = m.Current();
    label->setText(m.Settings.QuestionFile + QStringLiteral(" 番号：") + QString::number(r.Number) +
                   QStringLiteral(" 正解数：") + QString::number(r.CorrectCount) +
                   QStringLiteral(" 誤答数：") + QString::number(r.WrongCount));
    counts = true;
}
