#pragma once

#include "store/Settings.h"
#include "store/StudyLog.h"

#include <QString>
#include <QtGlobal>

// One thing the learner did, as one value: an answer (a verdict, a grade, a
// give-up, or 元に戻す taking one back) or something done to the whole file
// (saved, mixed, cleared, dropped). The session makes it once; the study log
// writes it, the review schedule applies it, the views follow it. Nobody
// reads the question table again to learn what happened.
struct StudyEvent
{
    LogKind kind = LogKind::Right;
    qint64 at = 0; // milliseconds since the epoch, UTC
    int index = 0; // the record in the question table; 0 for the whole file
    int line = 0;  // its line in the file
    QString text;  // its line's text
    Operation mode = Operation::WordButtons;
    bool listening = false; // the question was heard (聞き取り), not read
    double seconds = 0;     // from the question's showing to the event
    // The record's counters after the event, and before it: what 元に戻す
    // puts back.
    int correct = 0;
    int wrong = 0;
    int correctBefore = 0;
    int wrongBefore = 0;
};
