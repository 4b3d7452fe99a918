#include "ui/WindowZoom.h"

#include "ui/MainLayout.h"
#include "ui/Zoom.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>

namespace {
const QString ZoomKey = QStringLiteral("View/Zoom");
} // namespace

WindowZoom::WindowZoom(QMainWindow& mainWindow, QSettings& settingsStore, QAction* in, QAction* out,
                       std::function<void()> afterRezoom)
    : QObject(&mainWindow), window(mainWindow), store(settingsStore), zoomIn(in), zoomOut(out),
      rezoomed(std::move(afterRezoom))
{}

int WindowZoom::Percent() const
{
    return ZoomOf(&window);
}

int WindowZoom::LargestOnScreen() const
{
    const QScreen* on = window.screen();
    if (!on)
        return ZoomPercents[std::size(ZoomPercents) - 1];
    // The frame the window manager adds, where the window has one yet.
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    return LargestZoom(on->availableGeometry().size(), frame,
                       window.menuBar()->sizeHint().height() * 100 / Percent());
}

int WindowZoom::Towards(int direction) const
{
    const int percent = direction == 0 ? ZoomPercents[0] : ZoomStep(Percent(), direction);
    // Never larger than the screen holds (a scale already larger stays).
    return percent > std::max(Percent(), LargestOnScreen()) ? Percent() : percent;
}

void WindowZoom::ShowSteps()
{
    zoomIn->setEnabled(Towards(1) != Percent());
    zoomOut->setEnabled(Towards(-1) != Percent());
}

void WindowZoom::ApplyStored()
{
    const int percent = std::min(StoredZoom(store.value(ZoomKey)), LargestOnScreen());
    if (percent != Percent())
        Apply(percent);
}

void WindowZoom::Step(int direction)
{
    const int percent = Towards(direction);
    if (percent == Percent())
        return;
    store.setValue(ZoomKey, percent);
    Apply(percent);
}

void WindowZoom::Apply(int percent)
{
    ZoomMainWindow(window, percent);
    rezoomed();
    ShowSteps();
    KeepOnScreen();
}

void WindowZoom::KeepOnScreen()
{
    // A larger window stays on its screen: its top left moves back as far as
    // it grew past the right or bottom edge, and never above or left of it.
    const QScreen* on = window.screen();
    if (!on)
        return;
    const QRect available = on->availableGeometry();
    const QRect frame = window.frameGeometry();
    QPoint to = frame.topLeft();
    to.setX(std::max(available.left(), std::min(to.x(), available.right() + 1 - frame.width())));
    to.setY(std::max(available.top(), std::min(to.y(), available.bottom() + 1 - frame.height())));
    if (to != frame.topLeft())
        window.move(to);
}
