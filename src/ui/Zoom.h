#pragma once

#include "ui/Twips.h"

#include <QLabel>
#include <QRect>
#include <QSize>
#include <functional>

class QTextEdit;
class QVariant;
class QWidget;

// The scales the main window can be shown at, in percent of its designed size.
inline constexpr int ZoomPercents[] = {100, 110, 125, 150, 175, 200};

// The next step from percent towards direction (+1 larger, -1 smaller), staying
// at the first or last step; a percent between steps goes to the nearest one.
int ZoomStep(int percent, int direction);
// The scale kept in the settings store, or 100 when it holds no step.
int StoredZoom(const QVariant& value);
// The largest step at which the window's client area (9525 x 7290 twips), the
// menu bar (menuAt100 pixels high at 100 %, scaled with the window) and extra
// pixels beside them (the frame) fit in available.
int LargestZoom(const QSize& available, const QSize& extra, int menuAt100 = 0);

// The scale the window holding w is shown at; 100 until one is set.
int ZoomOf(const QWidget* w);
// Places a designed control at its twips, and sizes its face in points, at the
// scale of its window; both are kept so that ZoomControls can lay it out again.
void SetDesignPlace(QWidget* w, const QRect& twips);
void SetDesignPoints(QWidget* w, double points);
// Where w's design puts it at its window's scale.
QRect DesignPlace(const QWidget* w);
// The face size w was designed with, or 0 when none was kept.
double DesignPoints(const QWidget* w);
// Keeps the face size of root and every control under it that has none kept
// yet: the controls drawn in the desktop's face scale with the window too.
void KeepDesignPoints(QWidget* root);
// Lays every control under root out again at percent, and makes that the scale
// of root's window.
void ZoomControls(QWidget* root, int percent);

// The largest size from largest down to smallest, in half points, at which
// fits holds; smallest when none does.
double FitPoints(double largest, double smallest, const std::function<bool(double)>& fits);
// The smallest face a question or answer shrinks to before it is cut off.
inline constexpr double SmallestFitPoints = 9;
// Shrinks an answer box's face until its text fits the box, from the face it
// was designed with at its window's scale.
void FitTextEdit(QTextEdit* edit);

// A label of wrapped text that draws a text longer than itself in a smaller
// face, down to SmallestFitPoints, instead of cutting it off. Its own face
// stays the one it was given.
class FittingLabel : public QLabel
{
public:
    using QLabel::QLabel;
    // The size the text is drawn at.
    double FittedPoints() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
