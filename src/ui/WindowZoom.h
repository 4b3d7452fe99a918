#pragma once

#include <QObject>
#include <functional>

class QAction;
class QMainWindow;
class QSettings;

// 拡大, 縮小 and 標準 of the main window: the whole window a step larger,
// smaller or at its designed size, as far as its screen holds it, kept in the
// settings store; a window that grew past its screen's edge moves back onto it.
class WindowZoom : public QObject
{
    Q_OBJECT

public:
    // rezoomed runs after each new scale (the parts laid out by hand follow).
    WindowZoom(QMainWindow& window, QSettings& store, QAction* zoomIn, QAction* zoomOut,
               std::function<void()> rezoomed);

    int Percent() const;
    // The scale kept in the settings store, as far as the screen holds it.
    void ApplyStored();
    // +1 (拡大), -1 (縮小) or 0 (標準); the new scale is kept.
    void Step(int direction);
    void Apply(int percent);
    // 拡大 and 縮小 offered where there is a step to take.
    void ShowSteps();

private:
    int LargestOnScreen() const;
    int Towards(int direction) const;
    void KeepOnScreen();

    QMainWindow& window;
    QSettings& store;
    QAction* zoomIn;
    QAction* zoomOut;
    std::function<void()> rezoomed;
};
