#pragma once

#include "ui/MainControls.h"

#include <QIcon>
#include <QRect>
#include <QString>
#include <optional>

class QLabel;
class QMainWindow;
class QPushButton;
class QSettings;
class QWidget;

// Sets the look every window of the program shares: a style that draws button
// faces in their colour, and an installed Japanese Gothic face for the design
// face. Call once after the QApplication exists.
void PrepareApplication();

// Reads the system's list of fonts, the slowest step before the window can lay
// out its first caption. Safe on any thread once the QApplication exists, so
// start-up runs it beside the building of the window.
void LoadFontList();

// The window's icon: a word button on the window's face.
QIcon WindowIcon();

// The face the design names; PrepareApplication maps it to an installed
// Japanese Gothic face.
inline const QString DesignFace = QStringLiteral("ＭＳ Ｐゴシック");

// What the layout makes beside the designed controls.
struct BuiltControls
{
    QWidget* client = nullptr;     // the client area, the window's central widget
    QPushButton* words0 = nullptr; // the hidden template of the word buttons
    QLabel* statusText = nullptr;  // the text of the status bar
};

// Makes the designed controls of the main window into ui, on window's client
// area and status bar, in the focus order of the design.
BuiltControls BuildMainControls(QMainWindow& window, MainControls& ui);
// Makes the menus of the main window into ui, and the controls added to the
// design: 読み上げ beside Give up, the verdict left of the comment line and the
// letters typed in the status bar. Call after BuildMainControls, whose buttons
// the study menu names.
void BuildMainMenus(QMainWindow& window, MainControls& ui);

// Puts the main window where the settings store says it was, at its designed size.
void PlaceMainWindow(QMainWindow& window, QSettings& store);
// Gives the main window and its status bar their designed size at the window's scale.
void SizeMainWindow(QMainWindow& window);
// Lays the main window out at percent of its designed size: every designed
// control, its face, and the window's size.
void ZoomMainWindow(QMainWindow& window, int percent);
// Keeps where the main window is in the settings store, for the next start.
void KeepMainWindowPlace(const QMainWindow& window, QSettings& store);
// Where a window of size (outer frame excluded) goes beside the main window,
// on its screen and never over keepClear (終了); at kept, its last place,
// where that is still fine.
QRect PlaceBeside(const QMainWindow& window, const QWidget* keepClear, QSize size,
                  const std::optional<QRect>& kept);
