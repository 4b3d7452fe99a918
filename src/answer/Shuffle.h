#pragma once

#include "store/Questions.h"

#include <QStringList>
#include <cstdint>
#include <functional>

// The shuffles. Every list here is indexed from 1: entry 0 is a blank
// placeholder and never moves. All of them draw from one generator for the
// whole process, seeded once from the system's entropy and the clock.

// Fixes the generator, so that a run can be repeated.
void SeedShuffle(std::uint64_t seed);

// A uniform shuffle (Fisher-Yates) of entries 1..count, done by swap(a, b) with
// 1 <= a, b <= count. A count below 2 swaps nothing.
void ShuffleUniform(int count, const std::function<void(int, int)>& swap);

// Entries 1..count in a uniformly random order; count is held to the list's
// last entry, and a negative count or an empty list is left alone.
void ShuffleStrings(int count, QStringList& list);
void ShuffleQuestions(int count, QuestionList& table);

// words[1..n] are a sentence's words in answer order (each but the first with
// its leading blank). They come back in a uniformly random order whose
// captions (the words without their leading blanks, compared as answers are)
// do not read as the sentence, so the buttons never start out solved. When
// every caption reads the same, or there are fewer than two words, any order
// is taken.
void ShuffleWords(QStringList& words);
// A number from 0 to n - 1, drawn from the same generator (0 when n < 2).
int RandomBelow(int n);
