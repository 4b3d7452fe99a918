/*
 * Keeps the status label in step with the study session and keeps the bar's temporary message in
 * view. The counts flag records whether the label holds the current question's counts. A table
 * reset rewrites them only then, so a plain text from Show is left alone. The event filter on the
 * bar's direct children shows a message again after one of them, showing itself, has hidden it.
 */
#include "ui/StatusLine.h"

#include "quiz/StudySession.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

StatusLine::StatusLine(QLabel* statusLabel, StudySession& studySession, QObject* parent)
    : QObject(parent), label(statusLabel), session(studySession)
{
    connect(&session, &StudySession::questionShown, this, [this] {
        // Counts are written only when the mode rules exist and use word buttons.
        if (const auto rules = session.Rules(); rules && rules->wordButtons)
            ShowQuestion();
    });
    // The bar's texts show themselves again after a new face (a new scale).
    if (auto* bar = qobject_cast<QStatusBar*>(label->parent())) {
        // Only the children present now are filtered.
        for (QWidget* text : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            text->installEventFilter(this);
    }
    connect(&session, &StudySession::tableReset, this, [this] {
        if (counts && session.State().HoldsRecord(session.State().CurrentIndex))
            ShowQuestion();
    });
}

bool StatusLine::eventFilter(QObject* watched, QEvent* event)
{
    // A message the bar shows over its texts is shown again when one of them
    // shows itself anew, which would hide it until the message goes.
    auto* bar = qobject_cast<QStatusBar*>(watched->parent());
    if (event->type() == QEvent::Show && bar && !bar->currentMessage().isEmpty()) {
        QTimer::singleShot(0, this,
                           [bar = QPointer<QStatusBar>(bar), message = bar->currentMessage()] {
                               if (!bar || bar->currentMessage() != message)
                                   return;
                               bar->clearMessage();
                               // Shown again with an 8000 ms timeout, counted afresh from now.
                               bar->showMessage(message, 8000);
                           });
    }
    // The Show event always goes on to its widget.
    return false;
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
