#pragma once

// The learning rows: the fit's time, a learner's 90 days with the default
// and the fitted parameters, a month with mistakes asked again; each timed
// row the median of runs.
void LearningRows(int runs);
