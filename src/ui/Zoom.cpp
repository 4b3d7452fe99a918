// The scale of the main window: its steps, and the designed controls laid out
// again at a scale from the places and face sizes they were designed with.
#include "ui/Zoom.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace {

// Kept on the top-level window, so every control reads its window's scale through ZoomOf.
const char* const ZoomProperty = "quillmereZoom";
// The designed rectangle in twips, written by SetDesignPlace and read again on each relayout.
const char* const TwipsProperty = "designTwips";
// An absent value reads as 0 in DesignPoints, which makes ZoomControls leave that font alone.
const char* const PointsProperty = "designPoints";

// Set while the answer box takes a new face, whose relayout reports a change
// of its text.
bool fitting = false;

// Scales the designed size: 10 points at 125 % is 12.5. The font is set only when the size
// changes.
void ApplyPoints(QWidget* w, double points, int percent)
{
    QFont f = w->font();
    const double scaled = points * percent / 100.0;
    if (f.pointSizeF() != scaled) {
        f.setPointSizeF(scaled);
        w->setFont(f);
    }
}

} // namespace

// Snaps to the nearest step first, and moves only from an exact step. 130 goes to 125 in either
// direction; 125 with +1 gives 150; 200 with +1 stays 200. On a tie the first, smaller step wins:
// 105 gives 100.
int ZoomStep(int percent, int direction)
{
    const int* begin = std::begin(ZoomPercents);
    const int* end = std::end(ZoomPercents);
    const int* nearest = std::min_element(begin, end, [percent](int a, int b) {
        return std::abs(a - percent) < std::abs(b - percent);
    });
    if (*nearest != percent)
        return *nearest;
    if (direction > 0 && nearest + 1 != end)
        return nearest[1];
    if (direction < 0 && nearest != begin)
        return nearest[-1];
    return *nearest;
}

int StoredZoom(const QVariant& value)
{
    bool ok = false;
    // " 150 " gives 150. 130, text that is not a number, or an empty value all give 100.
    const int percent = value.toString().trimmed().toInt(&ok);
    if (!ok || std::find(std::begin(ZoomPercents), std::end(ZoomPercents), percent) ==
                   std::end(ZoomPercents))
        return 100;
    return percent;
}

int LargestZoom(const QSize& available, const QSize& extra, int menuAt100)
{
    int largest = ZoomPercents[0];
    // Each step that fits replaces the last, so the last fitting step wins. If none fits, 100 is
    // returned anyway. With menuAt100 20, the menu counts 30 pixels at 150 %.
    for (const int percent : ZoomPercents) {
        // The menu bar's face scales with the window.
        const int menu = menuAt100 * percent / 100;
        if (ZoomedPixels(9525, percent) + extra.width() <= available.width() &&
            ZoomedPixels(7290, percent) + menu + extra.height() <= available.height())
            largest = percent;
    }
    return largest;
}

int ZoomOf(const QWidget* w)
{
    const QVariant v = w->window()->property(ZoomProperty);
    // Without a stored scale the window is at 100.
    return v.isValid() ? v.toInt() : 100;
}

void SetDesignPlace(QWidget* w, const QRect& twips)
{
    w->setProperty(TwipsProperty, twips);
    w->setGeometry(ZoomedTwipsRect(twips, ZoomOf(w)));
}

void SetDesignPoints(QWidget* w, double points)
{
    w->setProperty(PointsProperty, points);
    ApplyPoints(w, points, ZoomOf(w));
}

QRect DesignPlace(const QWidget* w)
{
    return ZoomedTwipsRect(w->property(TwipsProperty).toRect(), ZoomOf(w));
}

double DesignPoints(const QWidget* w)
{
    return w->property(PointsProperty).toDouble();
}

void KeepDesignPoints(QWidget* root)
{
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        // Only controls with no kept size are recorded, so a later call never replaces a designed
        // size with a scaled one. Fonts set in pixels report a point size of -1 and are skipped.
        if (!w->property(PointsProperty).isValid() && w->font().pointSizeF() > 0)
            w->setProperty(PointsProperty, w->font().pointSizeF());
    }
}

void ZoomControls(QWidget* root, int percent)
{
    // Set before the relayout, so anything that reads ZoomOf during it already gets the new scale.
    root->window()->setProperty(ZoomProperty, percent);
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        const QVariant twips = w->property(TwipsProperty);
        if (twips.isValid())
            w->setGeometry(ZoomedTwipsRect(twips.toRect(), percent));
        const double points = DesignPoints(w);
        if (points > 0)
            ApplyPoints(w, points, percent);
    }
}

double FitPoints(double largest, double smallest, const std::function<bool(double)>& fits)
{
    // Steps down by half points and never tests smallest itself, which is the fallback. For 12
    // down to 9 it tries 12, 11.5 and so on to 9.5, then returns 9. If largest is no more than
    // smallest, smallest comes back at once.
    for (double points = largest; points > smallest; points -= 0.5) {
        if (fits(points))
            return points;
    }
    return smallest;
}

void FitTextEdit(QTextEdit* edit)
{
    // Keeps the text change reported by the setFont below from entering this function again.
    if (fitting)
        return;
    const double design = DesignPoints(edit);
    if (design <= 0)
        return;
    // The designed size at the window's scale: 12 points at 150 % is 18.
    const double largest = design * ZoomOf(edit) / 100.0;
    double points = largest;
    if (!edit->document()->isEmpty()) {
        // The text as shown, marks and all, measured in the width left beside
        // a scroll bar: a size that fits there fits with or without one.
        std::unique_ptr<QTextDocument> probe(edit->document()->clone());
        const int frame = edit->frameWidth();
        const int bar = edit->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, edit);
        probe->setTextWidth(edit->width() - 2 * frame - bar);
        const int height = edit->height() - 2 * frame;
        QFont font = edit->font();
        // When the scaled design is already below 9, smallest equals largest, so it is returned
        // unshrunk.
        points = FitPoints(largest, std::min(largest, SmallestFitPoints), [&](double p) {
            font.setPointSizeF(p);
            probe->setDefaultFont(font);
            return probe->size().height() <= height;
        });
    }
    // An unchanged face skips setFont, and the relayout that setFont would cause.
    if (edit->font().pointSizeF() == points)
        return;
    QFont font = edit->font();
    font.setPointSizeF(points);
    fitting = true;
    edit->setFont(font);
    fitting = false;
}

double FittingLabel::FittedPoints() const
{
    const double largest = font().pointSizeF();
    const QString shown = text();
    // An empty text, or a face already at or below 9 points, is drawn as it is.
    if (shown.isEmpty() || largest <= SmallestFitPoints)
        return largest;
    const QRect inside = contentsRect();
    const int flags = static_cast<int>(alignment()) | Qt::TextWordWrap;
    QFont f = font();
    return FitPoints(largest, SmallestFitPoints, [&](double p) {
        f.setPointSizeF(p);
        const QRect needed = QFontMetrics(f).boundingRect(
            QRect(inside.left(), inside.top(), inside.width(), 1 << 20), flags, shown);
        // Width is checked as well: a single unbreakable word may be wider than the label.
        return needed.height() <= inside.height() && needed.width() <= inside.width();
    });
}

void FittingLabel::paintEvent(QPaintEvent* event)
{
    const double points = FittedPoints();
    // At full size QLabel paints normally. Otherwise the text is drawn here in the smaller font,
    // and the label's own font is left unchanged.
    if (points == font().pointSizeF()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QFont f = font();
    f.setPointSizeF(points);
    painter.setFont(f);
    style()->drawItemText(&painter, contentsRect(),
                          static_cast<int>(alignment()) | Qt::TextWordWrap, palette(), isEnabled(),
                          text(), foregroundRole());
}
