#pragma once

#include "store/IniFile.h"
#include "store/Questions.h"
#include "store/Settings.h"

#include <QString>
#include <QStringList>
#include <optional>

// The process-wide state: settings, the lines of english.ini, the question file
// with the position in it, and the message lists. One object, handed to the
// windows by reference. Lists are indexed from 1.
struct Module1
{
    AppSettings Settings;

    // english.ini: where it lives (the program's own directory) and its lines.
    IniFile Ini;

    // The question file: its lines, their records and whether one is held.
    QuestionFile Questions;
    // Its records, from 1, and how many lines it has (-1 when it was not found).
    QuestionList& QuestionTable() { return Questions.records; }
    const QuestionList& QuestionTable() const { return Questions.records; }
    int QuestionLineCount() const { return Questions.Count(); }

    int CurrentIndex = 0;
    int CurrentNumber = 0;
    int EligibleCount = 0;

    QStringList CorrectMessages;
    int CorrectMessageCount = 0;
    QStringList WrongMessages;
    int WrongMessageCount = 0;
    QStringList GiveupMessages;
    int GiveupMessageCount = 0;

    // The question file QuestionTable was read from, and the name its history
    // is saved under; a refused file leaves it. Empty until a file is read.
    QString LoadedQuestionFile;
    // Where the loaded file's history was found when its folder had moved (the
    // next save writes it under the new path); empty otherwise.
    QString HistoryMovedFrom;
    // The history of the loaded file's section when the file was edited since
    // it was written: its unchanged lines may keep their counters. Empty
    // otherwise.
    StaleSection StaleHistory;
    // Answers were judged since the table was last read or saved.
    bool Unsaved = false;

    // Whether position i holds a record.
    bool HoldsRecord(int i) const;
    // The record at CurrentIndex, or a blank one when the position holds none.
    const QuestionRecord& Current() const;
    QuestionRecord* CurrentRecord();
    // A question table was read and is still held: there is a history to save.
    bool HasHistory() const;
};
