#pragma once

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QTextEdit;

// The main window's controls, by the names every part of the program uses. The
// layout makes them, the window connects them, the study view fills them in;
// tests and the benchmark read them through the window.
struct MainControls
{
    QLabel* Quest = nullptr;        // the question: Japanese, or English in English→Japanese
    QLabel* Label1 = nullptr;       // caption 問題：
    QTextEdit* Anser = nullptr;     // the answer being built, or the revealed English
    QLabel* Label2 = nullptr;       // caption 答え：
    QLabel* LabelCHK = nullptr;     // the comment line: verdict messages and refusals
    QLabel* Label3 = nullptr;       // あなたの回答, shown after a give-up
    QLabel* Label4 = nullptr;       // the answer as it stood at the give-up
    QPushButton* BStart = nullptr;  // 開始
    QPushButton* BCheck = nullptr;  // チェック: reveal the English (Japanese→English)
    QPushButton* BNext = nullptr;   // 次
    QPushButton* BBack = nullptr;   // 前
    QPushButton* BClear = nullptr;  // クリア: every word button back to unused
    QPushButton* BGiveup = nullptr; // Give up: show the right answer
    QLineEdit* Text1 = nullptr;     // number of the question on display
    QLineEdit* Text2 = nullptr;     // how many questions to ask (the limit)
    QPushButton* BExit = nullptr;   // 終了: save the history and end
    QStatusBar* sbStatusBar = nullptr;
    QMenu* mnuFile = nullptr;       // ﾌｧｲﾙ(F)
    QAction* mnuFileOpen = nullptr; // 開く: choose a question file
    QAction* mnuFileImport = nullptr; // インポート: material of other formats made a question file
    QAction* Mazeru = nullptr;        // 混ぜる: mix the order of the questions
    QAction* FileSetting = nullptr; // オプション設定: the options dialog
    QAction* mnuFileExit = nullptr; // 終了(X)
    // The 学習 menu: every study command with its key.
    QMenu* mnuStudy = nullptr;
    QAction* mnuStudyStart = nullptr;
    QAction* mnuStudyCheck = nullptr;
    QAction* mnuStudyNext = nullptr;
    QAction* mnuStudyBack = nullptr;
    QAction* mnuStudyClear = nullptr;
    QAction* mnuStudyGiveup = nullptr;
    QAction* mnuStudyUndo = nullptr;       // 元に戻す: takes back the last verdict
    QAction* mnuStudyShowAnswer = nullptr; // 間違えたら正解を表示
    QAction* mnuStudyHardWords = nullptr; // 単語ボタンを難しくする: extra words, no marks
    QAction* mnuStudyFromStart = nullptr;  // 最初から: the file's first question
    QAction* mnuStudySpeak = nullptr;      // 読み上げ: the English of the question aloud
    QAction* mnuStudySpeakAfter = nullptr; // 正解後に読み上げる
    QAction* mnuStudyListen = nullptr;     // 聞き取り: the question heard, not read
    QAction* mnuStudySpeakSlow = nullptr;  // ゆっくりもう一度 (Shift+F6)
    QMenu* mnuStudyVoice = nullptr;        // the English voices found
    QMenu* mnuStudyRate = nullptr;         // how fast they speak
    QPushButton* BSpeak = nullptr;         // 読み上げ, beside Give up
    QAction* mnuStudyProgress = nullptr;   // 学習状況: the progress window
    QAction* mnuStudyReview = nullptr;    // 今日の復習: the questions due today, then new ones
    QAction* mnuStudyNewPerDay = nullptr; // how many new questions a day's review brings
    QAction* mnuStudyDayStart = nullptr;  // 日付の区切り: the hour the learner's day starts
    QAction* mnuStudyFit = nullptr; // 記憶モデルを最適化: the model fitted to the learner
    QAction* mnuStudyRetention = nullptr; // 目標の定着率: the retention the schedule aims at

    QMenu* mnuView = nullptr;            // 表示(V)
    QAction* mnuViewZoomIn = nullptr;    // 拡大: the whole window a step larger
    QAction* mnuViewZoomOut = nullptr;   // 縮小: a step smaller
    QAction* mnuViewZoomReset = nullptr; // 標準: the designed size

    QMenu* mnuHelp = nullptr;             // ヘルプ(H)
    QAction* mnuHelpGuide = nullptr;      // 使い方: the guide in a window of the program
    QAction* mnuHelpDataFolder = nullptr; // データフォルダーを開く: english.ini's folder
    QAction* mnuHelpAbout = nullptr;      // バージョン情報
    QLabel* Verdict = nullptr;            // ○ 正解 or × 不正解, beside the comment line
    QLabel* Typed = nullptr;              // the letters typed for the current word
    QPushButton* BNotYet = nullptr;       // まだ (1): a revealed card not known yet
    QPushButton* BRemembered = nullptr;   // 覚えた (2): a revealed card known
    QLabel* ReviewLeft = nullptr;         // 復習 残りN問, while 今日の復習 runs
};
