// A run of the program that is killed: it opens the window with the study log
// on a program folder, answers the first question right, says so on its
// standard output and then waits, never saving, until it is killed.
#include "TestSupport.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString dir = QString::fromLocal8Bit(argv[1]);
    Module1 state;
    state.Ini = IniFile(dir + "/english.ini");
    QSettings store(dir + "/store.ini", QSettings::IniFormat);
    ScriptedDialogs dialogs;
    StudyLog log(dir + "/study.sqlite");
    frmMain w(state, store, dialogs);
    w.KeepStudyLog(log);
    log.Open();
    w.Load();
    Answer(w, true);
    std::puts("answered");
    std::fflush(stdout);
    return app.exec();
}
