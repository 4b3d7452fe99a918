#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class DialogSeam;
class GuideWindow;
class QMainWindow;
class QWidget;

// The ヘルプ menu: 使い方 (the guide beside the main window), データフォルダーを
// 開く and バージョン情報.
class HelpMenu : public QObject
{
    Q_OBJECT

public:
    // iniPath gives english.ini's; keepClear is the control a window beside the
    // main one never covers.
    HelpMenu(QMainWindow& window, DialogSeam& dialogs, std::function<QString()> iniPath,
             QWidget* keepClear);

    void Guide();
    GuideWindow* GuideShown() const;
    // The folder english.ini, its backups and the study log are in.
    QString DataFolder() const;
    void OpenDataFolder();
    void About();

private:
    QMainWindow& window;
    DialogSeam& dialogs;
    std::function<QString()> iniPath;
    QWidget* keepClear;
    QPointer<GuideWindow> guide;
};
