// Start-up: the load step of the main window.
#include "quiz/StudySession.h"
#include "ui/DialogSeam.h"
#include "ui/ImportCommand.h"
#include "ui/MainLayout.h"
#include "ui/Options.h"
#include "ui/SplitFile.h"
#include "ui/StudyView.h"
#include "ui/WindowZoom.h"
#include "ui/frmMain.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

void frmMain::Load(StartupFiles* startup)
{
    PlaceMainWindow(*this, store);
    zoom->ApplyStored();
    WordButtons()[0]->hide();

    // The question file start-up read already, taken by the same load as any
    // later one.
    std::optional<PreparedQuestions> prepared;
    if (startup) {
        m.Ini.AdoptRead(std::move(startup->ini));
        prepared = std::move(startup->questions);
    } else {
        m.Ini.Read();
    }
    if (m.Ini.Missing()) {
        ui.Quest->setText(Messages::NoIniFile);
        ui.Anser->setPlainText(Messages::SetUpOptions);
        // A file that is there but cannot be read is left as it is.
        if (m.Ini.Unreadable())
            view->Say(Messages::IniUnreadable);
        return;
    }
    // Start-up took the settings already, and released the lines they came from.
    if (startup)
        m.Settings = startup->settings;
    else
        m.Ini.TakeSettings(m.Settings);
    const LoadOutcome outcome = view->ApplySettings(std::move(prepared));
    if (m.QuestionLineCount() == -1)
        view->Say(Messages::QuestionFileMissing);
    view->ShowFirstQuestion(true);
    // The size message outlasts the first question's "no file" message.
    view->SayHowLoaded(outcome);
    view->FocusForNextKey();
}
