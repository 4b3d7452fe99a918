#pragma once

#include "quiz/FsrsFit.h"

class QSettings;

// The memory model's parameters and desired retention the learner chose,
// kept in the settings store: put in force at start, and when chosen.
void ApplyStoredModel(QSettings& store);
// Keeps weights (nullptr: the defaults) and retention and puts them in force.
void KeepModel(QSettings& store, const Fsrs::Parameters* weights, double retention);
