#pragma once

#include "quiz/ModeRules.h"
#include "quiz/Module1.h"
#include "quiz/QuestionLoad.h"
#include "quiz/StudySession.h"
#include "ui/MainControls.h"

#include <QColor>
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;
class SpeechController;
class StatusLine;
class StudySession;
class WordButtonPanel;

// The study on the main window's controls: it forwards each command to the
// session and shows what the session says (the question, the answer box, the
// comment line, the word buttons, which buttons a mode offers, where the
// keyboard goes next). It keeps no study state: the session's phase decides.
// The window routes its buttons, menus and keys here.
class StudyView : public QObject
{
    Q_OBJECT

public:
    // run runs a user command as the window does (never inside another one);
    // words0 is the hidden template of the word buttons on client.
    StudyView(MainControls& controls, StudySession& session, SpeechController& speech,
              QPushButton* words0, QWidget* client, QLabel* statusText,
              std::function<void(std::function<void()>)> run, QObject* parent);

    // Applies the settings in force: fonts, the mode's buttons, the message
    // files, and the question file they name, taken from prepared when that
    // one was read already. Says what became of the file.
    LoadOutcome ApplySettings(std::optional<PreparedQuestions> prepared);
    // Says in the comment line what became of a load: why a file was refused,
    // that its history was found where its folder was before, or that
    // english.ini cannot be read.
    void SayHowLoaded(LoadOutcome outcome);
    void ApplyFonts();
    // The window was laid out at another scale: the word buttons, the answer
    // line and the answer's face follow.
    void Rezoom();
    // In word-button mode: shows the first question (with resume, the one
    // the file was left on, where the display mode asks it) and hides 開始;
    // false in the postcard modes, which wait for 開始.
    bool ShowFirstQuestion(bool resume = false);
    // A file just opened: the question it was left on where the display mode
    // asks it, else the current one.
    void ShowOpened();
    // 最初から: the file's first question.
    void FromStart();
    // Where each file was left: its line, or 0.
    void SetResume(std::function<int(const QString& file)> lineOf);

    // The study commands.
    void ShowCurrentQuestion();
    void Next();
    void Back();
    void JudgeAnswer();
    void GiveUp();
    void Clear();
    // F2: チェック where the mode offers it, or the reveal of a mode without it.
    void CheckKey();
    // まだ (remembered false) or 覚えた of a revealed card: counted, then 次.
    void Grade(bool remembered);
    // 元に戻す: takes back the last verdict of the question on display; the
    // answer and the buttons go back to before the last word.
    void Undo();
    // The order was mixed (after a save that worked or not): back to the first.
    void Mixed(bool saved);
    // Word button index clicked or typed.
    void Word(int index);
    // Return: the next step of the question on display (開始, チェック, 次).
    void Return();
    // A key typed outside the text boxes that picks word buttons or grades a
    // revealed card: true when used.
    bool WordKey(const QKeyEvent& key);
    // 読み上げ: speaks the English of the question on display, or stops.
    void Speak();
    // ゆっくりもう一度: the English again, slower.
    void SpeakSlowly();
    // Says why 読み上げ cannot be used, when it cannot; true when it can.
    bool CheckSpeech();
    // The question-limit box changed: counting starts again from 1.
    void LimitChanged();
    // Shows the question on line (from 1) of the file; false when the display
    // mode does not ask it.
    bool GoToLine(int line);
    // 今日の復習 over queue (table indices): its first question is shown;
    // false when there is none.
    bool Review(std::vector<int> queue);

    // Builds the buttons of the question on display, as the session shuffled them.
    void BuildWordButtons();
    void RemoveWordButtons();
    WordButtonPanel& Words() { return *panel; }
    // How many word buttons there are plus one; 0 when none are built.
    int WordButtonCount() const;
    const WordButtonPanel& Words() const { return *panel; }

    // Puts the keyboard focus where the next key is needed.
    void FocusForNextKey();
    // Whether the mode in force offers button (開始, 次, 前, クリア, Give up), so
    // its menu item runs it.
    bool Offers(const QPushButton* button) const;
    // A postcard mode with nothing shown yet: 開始 is the next step.
    bool WaitingForStart() const;
    QString StatusText() const;
    QString AnswerText() const;
    // A comment in the comment line; praise (a right verdict's message) in green.
    void Say(const QString& text, bool praise = false);

signals:
    // 次 went past the last question of 今日の復習.
    void reviewFinished();

private:
    // The question the loaded file was left on, when it is asked: false otherwise.
    bool ShowLeftOn();
    // Shows the question the session moved to outside the designed moves.
    void ShowMovedTo();
    std::optional<ModeRules> Rules() const;
    void ShowModeControls();
    void ShowRecord();
    // The question as the mode shows it: read, or heard (聞き取り).
    void ShowQuestion(const QuestionView& view);
    // The Japanese held back from a heard question, once it is answered.
    void ShowHeldBack();
    // 復習 残りN問 while 今日の復習 runs.
    void ShowReviewLeft();
    void RaiseCommentLine();
    void SpeakAfterVerdict();
    // Hides the answer shown beside the right one and the verdict.
    void HideGiveUpAnswer();
    void ShowAnswerBeside(const QString& label4, Qt::TextFormat format);
    // Label4 on its designed line, or down over the word area for a marked answer.
    void PlaceLabel4();
    void ShowVerdict(bool correct);
    // A verdict the session gave: its mark, its message, the right sentence.
    void ShowJudged(bool correct);
    void ShowGrades(bool shown);
    void ShowRightSentence(const QString& answer, const QString& english);

    MainControls& ui;
    StudySession& session;
    Module1& m;
    SpeechController& speech;
    WordButtonPanel* panel = nullptr;
    StatusLine* status = nullptr;
    std::function<void(std::function<void()>)> run;
    std::function<int(const QString& file)> resumeLine;
    QColor commentColour; // LabelCHK's own text colour
};
