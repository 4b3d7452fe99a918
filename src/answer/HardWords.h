#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The harder word buttons: the sentence's words without the capital that
// marks the first one and without the punctuation that marks the last, and
// extra words from other sentences mixed in, so the buttons no longer give
// the order away. The answer is complete with the sentence's number of
// words, and judged with the capital and the punctuation put back.
struct HardWords
{
    QStringList words;       // from 1: the buttons, shuffled (entry 0 empty)
    QStringList sentence;    // from 1: the sentence's own buttons, in order
    int needed = 0;          // how many words make an answer
    bool capitalise = false; // the answer's first letter goes back up
    QString ending;          // the final punctuation that goes back on
};

// The words written with a capital inside a sentence somewhere in english
// (names, "I"): they keep their capital at the start of a sentence too.
QSet<QString> AlwaysCapitalised(const std::vector<QStringView>& english);

// The buttons of english (a question's English part). extra() draws a word
// of another sentence each time it is called (empty when there is none);
// up to extras of them that no word of the sentence equals are mixed in.
HardWords MakeHardWords(const QString& english, const QSet<QString>& capitalised,
                        const std::function<QString()>& extra, int extras = 3);

// The answer built from the buttons as it is judged: its first letter
// capitalised and the ending put back, as the sentence had them.
QString RestoreAnswer(const QString& built, const HardWords& hard);
