/*
 * Serves the help menu's commands for the main window, which owns the menu as its QObject parent.
 * The guide window is made once, placed beside the main window so that it doesn't cover keepClear,
 * and raised on every request. The data folder is the directory of whatever path the iniPath
 * callback returns at the time of the call.
 */
#include "ui/HelpMenu.h"

#include "ui/DialogSeam.h"
#include "ui/GuideWindow.h"
#include "ui/MainLayout.h"
#include "ui/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

HelpMenu::HelpMenu(QMainWindow& mainWindow, DialogSeam& dialogSeam, std::function<QString()> ini,
                   QWidget* clear)
    : QObject(&mainWindow), window(mainWindow), dialogs(dialogSeam), iniPath(std::move(ini)),
      keepClear(clear)
{}

void HelpMenu::Guide()
{
    // guide is a guarded pointer, so if the guide window is destroyed, the next call builds and
    // places a new one.
    if (!guide) {
        guide = new GuideWindow(&window);
        guide->setGeometry(PlaceBeside(window, keepClear, guide->size(), std::nullopt));
    }
    guide->show();
    guide->raise();
    guide->activateWindow();
}

GuideWindow* HelpMenu::GuideShown() const
{
    return guide.data();
}

QString HelpMenu::DataFolder() const
{
    return QDir::toNativeSeparators(QFileInfo(iniPath()).absolutePath());
}

void HelpMenu::OpenDataFolder()
{
    const QString folder = DataFolder();
    // A first run may not have written anything there yet.
    QDir().mkpath(folder);
    if (!dialogs.ShowFolder(folder))
        dialogs.Inform(&window, QStringLiteral("データフォルダー"), Messages::DataFolderAt(folder));
}

void HelpMenu::About()
{
    dialogs.Inform(&window, QStringLiteral("バージョン情報"),
                   Messages::About(QStringLiteral(QUILLMERE_VERSION), DataFolder(),
                                   QString::fromLatin1(qVersion())));
}
