#pragma once

#include <QString>
#include <vector>

// Which words of a learner's answer and of the right sentence differ: both are
// split into words at blanks (a full-width blank is a blank), and the words
// outside their longest common run, compared as answers are (case, width and
// kana ignored), are marked. Words of the sentence that an answer built out
// of order ran together ("talkDon't") count as the words they are.

struct DiffWord
{
    QString text;
    bool differs = false;
};

struct WordDiff
{
    std::vector<DiffWord> answer;
    std::vector<DiffWord> right;
};

WordDiff DiffWords(const QString& answer, const QString& right);

// One side as rich text: the words joined by single spaces, escaped, each
// differing word in bold and underlined.
QString DiffHtml(const std::vector<DiffWord>& words);
