/*
 * Wraps a base style, Fusion unless one is given, and adds a dark 2-pixel frame drawn over focused
 * push buttons, shaped frames and line edits. It also replaces the base style's own focus
 * rectangle on check boxes and radio buttons with the same frame. Button panels are drawn with a
 * palette taken from a small shared list, so that faces of equal colours reuse one palette
 * identity. The toolbar extension icons are returned as deferred icons, which ask the base style
 * for the real icon only when first drawn or measured.
 */
#include "ui/FocusStyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>

namespace {

// The painter's state is saved and restored so the pen, brush and antialiasing don't leak into
// later drawing. Antialiasing is off to keep the edges on whole pixels, and the rectangle is inset
// by one pixel so the 2-pixel pen, centred on the outline, stays inside r.
void DrawFocusFrame(const QRect& r, QPainter* painter)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(QColor::fromRgb(FocusFrameColour), 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r.adjusted(1, 1, -1, -1));
    painter->restore();
}

bool HasFocus(const QStyleOption* option, const QWidget* widget)
{
    // When a widget is given, its actual focus decides; otherwise the option's State_HasFocus flag
    // decides.
    return widget ? widget->hasFocus() : (option->state & QStyle::State_HasFocus);
}

// A style's standard icon, asked of the style the first time it is drawn or
// measured.
class DeferredIcon : public QIconEngine
{
public:
    // The base style is held through a QPointer, so if it is deleted before the first use, the
    // icon simply stays empty instead of the engine calling into a dead style.
    DeferredIcon(QStyle* base, QStyle::StandardPixmap standard) : style(base), which(standard) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        // The scale is passed to QIcon's device-pixel-ratio overload of pixmap.
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    bool isNull() override { return Icon().isNull(); }
    // A clone copies the resolved flag and the icon, so a clone made before the first use resolves
    // on its own later.
    QIconEngine* clone() const override { return new DeferredIcon(*this); }

private:
    const QIcon& Icon()
    {
        if (!resolved) {
            // Set before the lookup and even when the style is gone, so the style is asked at most
            // once per engine.
            resolved = true;
            if (style)
                icon = style->standardIcon(which);
        }
        return icon;
    }

    QPointer<QStyle> style;
    QStyle::StandardPixmap which;
    bool resolved = false;
    QIcon icon;
};

} // namespace

// With no base given, a Fusion style is created; QProxyStyle takes ownership of whichever base it
// gets.
FocusStyle::FocusStyle(QStyle* base)
    : QProxyStyle(base ? base : QStyleFactory::create(QStringLiteral("Fusion")))
{}

void FocusStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // The frame is drawn after the base style, so it lies on top of the finished control.
    if ((element == CE_PushButton || element == CE_ShapedFrame) && HasFocus(option, widget))
        DrawFocusFrame(option->rect, painter);
}

void FocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const
{
    if (element == PE_FrameFocusRect) {
        // Check boxes and radio buttons: the same frame around their text.
        DrawFocusFrame(option->rect.adjusted(-1, -1, 1, 1), painter);
        return;
    }
    if (element == PE_PanelButtonCommand) {
        // Under the one palette of its colours (see palettes).
        auto draw = [&](auto shared) {
            shared.palette = SharedPalette(option->palette);
            QProxyStyle::drawPrimitive(element, &shared, painter, widget);
        };
        // The generic lambda copies the option as its concrete type, so a button's own fields
        // reach the base style along with the swapped palette; a plain QStyleOption copy would
        // drop them.
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option))
            draw(*button);
        else
            draw(*option);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // Line edits draw their panel first and then the frame on top.
    if (element == PE_PanelLineEdit && HasFocus(option, widget))
        DrawFocusFrame(option->rect, painter);
}

QIcon FocusStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                               const QWidget* widget) const
{
    // Only the two extension icons are deferred; every other icon goes straight to the base style.
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)
        return QIcon(new DeferredIcon(baseStyle(), icon));
    return QProxyStyle::standardIcon(icon, option, widget);
}

QPalette FocusStyle::SharedPalette(const QPalette& palette) const
{
    // QPalette's == compares the colours, so two palettes equal in colours match the same stored
    // entry; the search is linear over at most 32 entries.
    auto found = std::find(palettes.begin(), palettes.end(), palette);
    if (found == palettes.end()) {
        // A window uses a handful of face colours; should more ever come, the
        // oldest makes room, and is shared anew should it come back.
        constexpr size_t Most = 32;
        // Example: a 33rd distinct set of colours evicts the oldest entry. If those colours come
        // back later, they are stored again with a new identity.
        if (palettes.size() == Most)
            palettes.erase(palettes.begin());
        found = palettes.insert(palettes.end(), palette);
    }
    // The colour group (active, inactive, disabled) is the widget's own and
    // leaves the palette's identity as it is.
    QPalette shared = *found;
    shared.setCurrentColorGroup(palette.currentColorGroup());
    return shared;
}
