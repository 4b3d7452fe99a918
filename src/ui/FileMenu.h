#pragma once

#include "store/Settings.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class DialogSeam;
class Options;
class StudySession;
class StudyView;
class QWidget;
struct MainControls;
struct Module1;

// The ファイル menu's commands on question files: 開く, インポート and オプション
// 設定, and what the options dialog's ＯＫ and 更新 do with the settings.
class FileMenu : public QObject
{
    Q_OBJECT

public:
    // What it needs of the main window: its widget, its controls, how it runs
    // a user command, and its steps on english.ini that say when they failed.
    struct Hooks
    {
        QWidget* parent = nullptr;
        const MainControls& ui;
        std::function<void(std::function<void()>)> run;
        std::function<bool()> saveHistory;
        std::function<bool()> writeSettings;
        std::function<bool(const QString&)> clearHistory;
    };
    FileMenu(Hooks hooks, Module1& state, DialogSeam& dialogs, StudyView& view,
             StudySession& session);

    // ＯＫ (save false) and 更新 (save true) of the options dialog: save the
    // loaded file's history, take the settings, write them (更新), apply them
    // and show the first question. False when a step failed; the settings in
    // force are then those before.
    bool ApplyOptions(const AppSettings& wanted, bool save);
    void mnuFileOpen_Click();
    // Opens path as 開く does; one too long to open whole is offered split
    // into parts, and the first part opened.
    void OpenQuestionFile(const QString& path);
    // インポート: material of another format written as a question file and opened.
    void mnuFileImport_Click();
    void FileSetting_Click();
    Options* OptionsWindow() const { return optionsWindow.data(); }

private:
    Hooks hooks;
    Module1& m;
    DialogSeam& dialogs;
    StudyView& view;
    StudySession& session;
    QPointer<Options> optionsWindow;
};
