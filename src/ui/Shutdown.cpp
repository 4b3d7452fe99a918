// The ways out: the exit command, which saves the history first, and the
// unload step that every close of the main window runs, which asks first when
// answers would be lost.
#include "quiz/StudySession.h"
#include "ui/DialogSeam.h"
#include "ui/MainLayout.h"
#include "ui/Options.h"
#include "ui/StudyView.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QThread>
#include <QTimer>

bool frmMain::SaveForExit()
{
    if (SaveHistoryOrSay() || !m.Unsaved)
        return true;
    return dialogs.ConfirmOkCancel(this, QStringLiteral("Quillmere"), Messages::ExitWithoutSaving);
}

void frmMain::Finish()
{
    // The records lose their text with the lines, and keep their counts.
    for (QuestionRecord& r : m.QuestionTable())
        r.Text = {};
    m.Questions.lines = TextLines();
    m.Ini.Release();
    m.CorrectMessages = QStringList();
    m.WrongMessages = QStringList();
    m.GiveupMessages = QStringList();
    emit Exited();
}

void frmMain::Exit()
{
    emit Closing(true);
    // A history that cannot be written keeps the window open unless the user
    // chooses to end without it.
    if (!SaveForExit()) {
        view->Say(Messages::ExitNotSaved);
        emit Closing(false);
        return;
    }
    exiting = true;
    close();
    Finish();
}

void frmMain::EndBySignal()
{
    // A prompt open inside a command is answered Cancel, so that command ends
    // and the end runs after it, never inside it: while any prompt's loop still
    // runs, the end waits and looks again.
    if (QThread::currentThread()->loopLevel() > 1 || QApplication::activeModalWidget()) {
        if (QWidget* prompt = QApplication::activeModalWidget())
            prompt->close();
        QTimer::singleShot(50, this, &frmMain::EndBySignal);
        return;
    }
    Handle([this] {
        if (exiting)
            return;
        emit Closing(true);
        SessionEnding();
        exiting = true;
        close();
        Finish();
    });
}

void frmMain::BExit_Click()
{
    Exit();
}

void frmMain::mnuFileExit_Click()
{
    Exit();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Closed by the frame with answers unsaved: ask, as a document window would.
    bool finish = false;
    if (!exiting)
        emit Closing(true);
    if (!exiting && m.Unsaved) {
        switch (dialogs.AskSave(this, QStringLiteral("Quillmere"), Messages::SaveBeforeClosing)) {
        case SaveChoice::Cancel:
            event->ignore();
            emit Closing(false);
            return;
        case SaveChoice::Save:
            if (!SaveForExit()) {
                view->Say(Messages::ExitNotSaved);
                event->ignore();
                emit Closing(false);
                return;
            }
            finish = true;
            break;
        case SaveChoice::Discard:
            // Said in the study log, so these answers never come back.
            session->Discarded();
            break;
        }
    }
    delete OptionsWindow();
    if (!isMinimized())
        KeepMainWindowPlace(*this, store);
    event->accept();
    if (finish)
        Finish();
}
