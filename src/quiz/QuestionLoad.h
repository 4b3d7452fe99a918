#pragma once

#include "quiz/Module1.h"
#include "store/IniFile.h"
#include "store/Questions.h"
#include "store/Settings.h"

#include <QString>
#include <QStringList>
#include <optional>

// Why a question file was not taken.
enum class LoadOutcome
{
    Loaded,
    Missing,
    // Refused, for one of the limits:
    TooManyLines,  // over 32766 lines
    LineTooLong,   // a line over 32767 characters
    TooLarge,      // over the reader's size limit
    NotText,       // mostly control characters or bytes that decode to nothing
    IniUnreadable, // english.ini, whose history it needs, cannot be read now
};
// A file refused for one of the limits: nothing of it is taken.
inline bool IsRefusal(LoadOutcome outcome)
{
    return outcome != LoadOutcome::Loaded && outcome != LoadOutcome::Missing;
}

// Reads questionFile and, when it is usable, takes it as Questions with the
// history of english.ini merged and EligibleCount counted. A missing file
// leaves Questions missing; a file over the limits changes nothing.
LoadOutcome LoadQuestionFile(Module1& m, const QString& questionFile);

// A question file read, checked, built into records and merged with the
// history of english.ini, not yet in the state: it touches nothing shared, so
// it can be made on another thread while the window is built.
struct PreparedQuestions
{
    QString path;
    LoadOutcome outcome = LoadOutcome::Missing;
    QuestionFile file;
    int eligible = 0;
    // The path of the section the history came from, when it was that of the
    // same file in a folder that was moved; empty otherwise.
    QString movedFrom;
    // The section written for an earlier version of the file, when it was edited.
    StaleSection stale;
};
PreparedQuestions PrepareQuestionFile(IniFile& ini, DisplayFilter displayMode,
                                      const QString& questionFile);
// Takes a prepared file into the state, as LoadQuestionFile would have.
LoadOutcome TakeQuestionFile(Module1& m, PreparedQuestions&& prepared);

// What start-up reads before the window can show the first question:
// english.ini, the settings in it, and the question file they name.
struct StartupFiles
{
    IniFile ini;
    AppSettings settings;
    std::optional<PreparedQuestions> questions;
};
StartupFiles ReadStartupFiles(const QString& iniPath);

// Reads a message file into list and count when its path is longer than 3
// characters; otherwise leaves both as they are.
void LoadMessageFile(const QString& path, QStringList& list, int& count);

// A path of 3 characters or fewer names no file.
bool NamesAFile(const QString& path);
