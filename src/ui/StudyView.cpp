// The study shown on the main window: each command goes to the session, then
// captions, texts and visibility are set from what it says.
#include "ui/StudyView.h"

#include "answer/Judge.h"
#include "answer/Shuffle.h"
#include "answer/WordDiff.h"
#include "answer/WordSplit.h"
#include "quiz/Selection.h"
#include "quiz/StudySession.h"
#include "ui/Messages.h"
#include "ui/SpeechController.h"
#include "ui/StatusLine.h"
#include "ui/WordButtonPanel.h"
#include "ui/Zoom.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>

namespace {

void ApplyFont(QWidget* w, const QString& name, const QString& size)
{
    if (!name.isEmpty()) {
        QFont f = w->font();
        f.setFamily(name);
        w->setFont(f);
    }
    double points = DesignPoints(w);
    if (!size.isEmpty()) {
        bool ok = false;
        const double chosen = size.trimmed().toDouble(&ok);
        // A size that is no usable number leaves the size as it was.
        if (ok && chosen >= 1 && chosen <= 1638)
            points = chosen;
    }
    // The chosen size is the one at 100 %: the window's scale applies to it.
    if (points > 0)
        SetDesignPoints(w, points);
}

// What LabelCHK says after a move that shows no question.
QString MoveMessage(MoveResult result)
{
    switch (result) {
    case MoveResult::NoFile:
        return Messages::NoQuestionFile;
    case MoveResult::NothingEligible:
        return Messages::NothingToShow;
    case MoveResult::PastEnd:
        return Messages::NoMoreQuestions;
    case MoveResult::AtLimit:
        return Messages::LastQuestion;
    case MoveResult::Exhausted:
        return Messages::AllAsked;
    case MoveResult::AtFirst:
        return Messages::FirstQuestion;
    case MoveResult::NoneBefore:
        return Messages::NoneBefore;
    case MoveResult::ReviewDone:
        return Messages::ReviewDone;
    case MoveResult::Found:
        break;
    }
    return QString();
}

} // namespace

StudyView::StudyView(MainControls& controls, StudySession& studySession,
                     SpeechController& speechController, QPushButton* words0, QWidget* client,
                     QLabel* statusLabel, std::function<void(std::function<void()>)> runCommand,
                     QObject* parent)
    : QObject(parent), ui(controls), session(studySession), m(studySession.State()),
      speech(speechController), run(runCommand)
{
    status = new StatusLine(statusLabel, session, this);
    connect(&session, &StudySession::reviewChanged, this, &StudyView::ShowReviewLeft);
    connect(ui.BNotYet, &QPushButton::clicked, this, [this] { run([this] { Grade(false); }); });
    connect(ui.BRemembered, &QPushButton::clicked, this, [this] { run([this] { Grade(true); }); });
    panel = new WordButtonPanel(words0, run, client);
    // The harder buttons complete an answer with extra words left unused.
    panel->SetJudged([this] { return session.Answered(); });
    commentColour = ui.LabelCHK->palette().color(QPalette::WindowText);
    connect(panel, &WordButtonPanel::Clicked, this,
            [this](int index) { run([this, index] { Word(index); }); });
    connect(panel, &WordButtonPanel::Picked, this, [this](int index) { Word(index); });
    // An answer longer than its box shrinks to fit it.
    connect(ui.Anser, &QTextEdit::textChanged, this, [this] { FitTextEdit(ui.Anser); });
    // Letters typed past the verdict are no word's any more.
    connect(panel, &WordButtonPanel::TypedChanged, this, [this](const QString& typed) {
        ui.Typed->setText(session.Answered() ? QString() : typed);
    });
}

std::optional<ModeRules> StudyView::Rules() const
{
    return session.Rules();
}

void StudyView::Say(const QString& text, bool praise)
{
    // Praise in the green of a right verdict; every other comment in the
    // window's own colour.
    QPalette p = ui.LabelCHK->palette();
    p.setColor(QPalette::WindowText, praise ? QColor(0x00, 0x60, 0x00) : commentColour);
    ui.LabelCHK->setPalette(p);
    ui.LabelCHK->setText(text);
}

QString StudyView::StatusText() const
{
    return status->Text();
}

void StudyView::ShowReviewLeft()
{
    if (session.Reviewing()) {
        ui.ReviewLeft->setText(QStringLiteral("復習 残り%1問").arg(session.ReviewLeft()));
        ui.ReviewLeft->show();
    } else {
        ui.ReviewLeft->hide();
    }
}

QString StudyView::AnswerText() const
{
    return ui.Anser->toPlainText();
}

void StudyView::ApplyFonts()
{
    const AppSettings& s = m.Settings;
    ApplyFont(ui.Quest, s.JapaneseFontName, s.JapaneseFontSize);
    ApplyFont(ui.Anser, s.EnglishFontName, s.EnglishFontSize);
    ApplyFont(ui.LabelCHK, s.CommentFontName, s.CommentFontSize);
    FitTextEdit(ui.Anser);
}

void StudyView::ShowModeControls()
{
    if (const auto rules = Rules()) {
        ui.BClear->setVisible(rules->controls.clear);
        ui.BGiveup->setVisible(rules->controls.giveup);
        ui.BCheck->setVisible(rules->controls.check);
    }
}

void StudyView::HideGiveUpAnswer()
{
    ui.Label3->hide();
    ui.Label4->hide();
    ui.Verdict->clear();
    ShowGrades(false);
    // The word buttons come back from under a wrong answer's right sentence.
    panel->show();
}

void StudyView::PlaceLabel4()
{
    QRect g = DesignPlace(ui.Label4);
    if (ui.Label4->wordWrap())
        g.setBottom(panel->geometry().bottom());
    ui.Label4->setGeometry(g);
}

void StudyView::Rezoom()
{
    panel->Rezoom();
    PlaceLabel4();
    FitTextEdit(ui.Anser);
}

void StudyView::ShowAnswerBeside(const QString& label4, Qt::TextFormat format)
{
    ui.Label3->show();
    // A marked answer wraps over the word area that the hidden buttons leave;
    // a give-up shows it on the designed line.
    const bool marked = format == Qt::RichText;
    ui.Label4->setWordWrap(marked);
    PlaceLabel4();
    ui.Label4->setTextFormat(format);
    ui.Label4->setText(label4);
    ui.Label4->show();
}

void StudyView::ShowVerdict(bool correct)
{
    ui.Typed->clear();
    ui.Verdict->setText(correct ? QStringLiteral("○ 正解") : QStringLiteral("× 不正解"));
    QPalette p = ui.Verdict->palette();
    p.setColor(QPalette::WindowText, correct ? QColor(0x00, 0x60, 0x00) : QColor(0xC0, 0x00, 0x00));
    ui.Verdict->setPalette(p);
}

void StudyView::ShowRightSentence(const QString& answer, const QString& english)
{
    // The answer and the right sentence, as a give-up shows them, with the
    // words that differ marked; the buttons, all used, make room for them.
    const WordDiff diff = DiffWords(answer, english);
    panel->hide();
    // Letters typed on past the verdict must not land in the answer box.
    ui.BNext->setFocus();
    ShowAnswerBeside(DiffHtml(diff.answer), Qt::RichText);
    ui.Anser->setHtml(DiffHtml(diff.right));
}

LoadOutcome StudyView::ApplySettings(std::optional<PreparedQuestions> prepared)
{
    AppSettings& s = m.Settings;
    ApplyFonts();
    HideGiveUpAnswer();

    ShowModeControls();
    if (const auto rules = Rules(); rules && rules->emptiedOnApply) {
        ui.Quest->clear();
        ui.LabelCHK->clear();
        ui.Anser->clear();
        RemoveWordButtons();
    }

    LoadMessageFile(s.GiveupMessageFile, m.GiveupMessages, m.GiveupMessageCount);
    LoadMessageFile(s.CorrectMessageFile, m.CorrectMessages, m.CorrectMessageCount);
    LoadMessageFile(s.WrongMessageFile, m.WrongMessages, m.WrongMessageCount);

    LoadOutcome outcome = LoadOutcome::Loaded;
    if (!m.Ini.Missing() && NamesAFile(s.QuestionFile)) {
        // The file start-up read already, when it is the one the settings name.
        if (prepared && prepared->path == s.QuestionFile)
            outcome = session.Take(std::move(*prepared));
        else
            outcome = session.Take(PrepareQuestionFile(m.Ini, s.DisplayMode, s.QuestionFile));
        if (IsRefusal(outcome)) {
            // Refused: the table loaded before stays with the name its history
            // is saved under; the caller puts the configured name back.
            Say(Messages::RefusalMessage(outcome));
            return outcome;
        }
        if (outcome == LoadOutcome::Missing) {
            // The window and 学習状況 show no file rather than the last one's
            // buttons and rows.
            session.Drop();
        } else {
            Say(Messages::Loaded);
            m.CurrentIndex = 1;
            m.CurrentNumber = 1;
            ui.Text1->setText(QString::number(m.CurrentNumber));
            ui.Text2->setText(QString::number(m.EligibleCount));
        }
    }
    // A file that is gone leaves the status bar as it was.
    if (outcome != LoadOutcome::Missing)
        status->Show(s.QuestionFile);
    session.Reset();
    RemoveWordButtons();
    ui.Anser->clear();
    ui.Quest->clear();
    return outcome;
}

void StudyView::SayHowLoaded(LoadOutcome outcome)
{
    // Said over the first question, which empties the comment line.
    if (IsRefusal(outcome))
        Say(Messages::RefusalMessage(outcome));
    else if (m.HasHistory() && !m.HistoryMovedFrom.isEmpty())
        Say(Messages::HistoryMoved);
    // No question file loads without english.ini; this is why.
    if (m.Ini.Unreadable())
        Say(Messages::IniUnreadable);
}

bool StudyView::Offers(const QPushButton* button) const
{
    const auto rules = Rules();
    // A mode the program does not know keeps its buttons as they are.
    if (!rules)
        return true;
    if (button == ui.BStart)
        return !rules->firstQuestionAtOnce || m.Ini.Missing();
    if (button == ui.BClear)
        return rules->controls.clear;
    if (button == ui.BGiveup)
        return rules->controls.giveup;
    return true;
}

bool StudyView::WaitingForStart() const
{
    return session.CurrentPhase() == Phase::Waiting;
}

bool StudyView::ShowFirstQuestion(bool resume)
{
    // Word-button mode needs no 開始: the first question is shown at once.
    const auto rules = Rules();
    if (!rules || !rules->firstQuestionAtOnce)
        return false;
    if (!resume || !ShowLeftOn())
        ShowCurrentQuestion();
    ui.BStart->hide();
    return true;
}

bool StudyView::ShowLeftOn()
{
    const int line = resumeLine ? resumeLine(m.LoadedQuestionFile) : 0;
    return line > 1 && m.HasHistory() && GoToLine(line);
}

void StudyView::ShowOpened()
{
    if (!ShowLeftOn())
        ShowCurrentQuestion();
}

void StudyView::FromStart()
{
    m.CurrentIndex = 1;
    m.CurrentNumber = 1;
    ui.Text1->setText(QStringLiteral("1"));
    ShowCurrentQuestion();
}

void StudyView::SetResume(std::function<int(const QString& file)> lineOf)
{
    resumeLine = std::move(lineOf);
}

void StudyView::FocusForNextKey()
{
    const auto rules = Rules();
    if (QPushButton* first = panel->First(); rules && rules->wordButtons && first)
        first->setFocus();
    else if (WaitingForStart())
        ui.BStart->setFocus();
    else
        ui.BNext->setFocus();
}

void StudyView::Return()
{
    if (WaitingForStart()) {
        ShowCurrentQuestion();
        return;
    }
    const auto rules = Rules();
    if (!rules)
        return;
    if (session.Answered()) {
        Next();
        return;
    }
    switch (rules->returnBeforeAnswer) {
    case ReturnStep::Nothing:
        break;
    case ReturnStep::Check:
        JudgeAnswer();
        break;
    case ReturnStep::Next:
        Next();
        break;
    }
}

void StudyView::ShowCurrentQuestion()
{
    const MoveResult result = session.Start();
    if (result == MoveResult::NoFile || result == MoveResult::NothingEligible) {
        Say(MoveMessage(result));
        return;
    }
    ui.Anser->clear();
    ui.Quest->clear();
    ui.LabelCHK->clear();
    HideGiveUpAnswer();
    ApplyFonts();
    if (result == MoveResult::PastEnd) {
        Say(MoveMessage(result));
        return;
    }
    speech.Stop();
    if (!HasTab(m.Current().Text))
        return;
    // A mode the program does not know shows no question.
    if (const auto view = session.Current(); view && Rules()) {
        RemoveWordButtons();
        ShowQuestion(*view);
        BuildWordButtons();
    }
    ShowModeControls();
    FocusForNextKey();
}

// Puts the record that Next or Back found on the screen.
void StudyView::ShowRecord()
{
    ShowGrades(false);
    speech.Stop();
    const auto view = session.Current();
    if (view)
        ShowQuestion(*view);
    else
        ui.Quest->clear();
    ui.LabelCHK->clear();
    ui.Anser->clear();
    ui.Text1->setText(QString::number(m.CurrentNumber));
    BuildWordButtons();
    FocusForNextKey();
}

void StudyView::Next()
{
    const MoveResult result = session.Next(ParseInt16(ui.Text2->text()));
    if (result == MoveResult::NoFile) {
        Say(MoveMessage(result));
        return;
    }
    HideGiveUpAnswer();
    // A move that got as far as the scan leaves the old question's buttons behind.
    if (result == MoveResult::PastEnd || result == MoveResult::Found ||
        result == MoveResult::ReviewDone)
        RemoveWordButtons();
    if (result == MoveResult::Found)
        ShowRecord();
    else
        Say(MoveMessage(result));
    if (result == MoveResult::ReviewDone) {
        ShowGrades(false);
        emit reviewFinished();
    }
}

void StudyView::Back()
{
    const MoveResult result = session.Back();
    if (result == MoveResult::NoFile) {
        Say(MoveMessage(result));
        return;
    }
    HideGiveUpAnswer();
    if (result == MoveResult::Found) {
        RemoveWordButtons();
        ShowRecord();
    } else {
        Say(MoveMessage(result));
    }
}

bool StudyView::GoToLine(int line)
{
    if (!session.GoToLine(line))
        return false;
    ShowMovedTo();
    return true;
}

bool StudyView::Review(std::vector<int> queue)
{
    if (!session.StartReview(std::move(queue)))
        return false;
    ui.LabelCHK->clear();
    ShowMovedTo();
    return true;
}

void StudyView::ShowMovedTo()
{
    HideGiveUpAnswer();
    RemoveWordButtons();
    if (const auto rules = Rules(); rules && !rules->wordButtons)
        ShowModeControls();
    ShowRecord();
}

void StudyView::LimitChanged()
{
    const QString text = ui.Text2->text().trimmed();
    bool numeric = false;
    text.toDouble(&numeric);
    if (text.isEmpty() || !numeric)
        return;
    ui.Text1->setText(QStringLiteral("1"));
    m.CurrentNumber = 1;
}

void StudyView::JudgeAnswer()
{
    const Phase phase = session.CurrentPhase();
    const int words = session.Words().Built() ? static_cast<int>(session.Words().words.size()) : 0;
    switch (JudgeRefusalFor(m.QuestionLineCount(), words, m.Settings.OperationMode,
                            phase != Phase::Waiting && phase != Phase::Idle)) {
    case JudgeRefusal::NoFile:
        Say(Messages::NoQuestionFile);
        return;
    case JudgeRefusal::NoWordButtons:
        Say(Messages::ShowWordButtons);
        return;
    case JudgeRefusal::NoQuestion:
        Say(Messages::ShowQuestion);
        return;
    case JudgeRefusal::None:
        break;
    }
    const auto rules = Rules();
    const CheckStep step = rules ? rules->check : CheckStep::Nothing;
    if (step == CheckStep::Judge) {
        if (const auto judged = session.Judge(AnswerText()))
            ShowJudged(*judged);
    } else if (const auto revealed = session.Reveal()) {
        ui.Anser->setPlainText(*revealed);
        ShowHeldBack();
        ShowGrades(session.AwaitsGrade());
        SpeakAfterVerdict();
    }
}

void StudyView::ShowJudged(bool correct)
{
    ShowHeldBack();
    const AppSettings& s = m.Settings;
    ShuffleStrings(m.CorrectMessageCount, m.CorrectMessages);
    ShuffleStrings(m.WrongMessageCount, m.WrongMessages);
    ShowVerdict(correct);
    if (!correct && ui.mnuStudyShowAnswer->isChecked() && m.HoldsRecord(m.CurrentIndex))
        ShowRightSentence(session.JudgedAnswer(), EnglishPart(m.Current().Text));
    const int show = correct ? s.ShowCorrectMessage : s.ShowWrongMessage;
    const int count = correct ? m.CorrectMessageCount : m.WrongMessageCount;
    const QStringList& messages = correct ? m.CorrectMessages : m.WrongMessages;
    if (show != 1)
        ui.LabelCHK->clear();
    else if (count > 0 && messages.size() > 1)
        Say(messages[1], correct);
    if (correct)
        SpeakAfterVerdict();
}

void StudyView::GiveUp()
{
    // After a right verdict, or a second time, a give-up does nothing.
    if (!session.Allows(Command::GiveUp))
        return;
    const QString built = AnswerText();
    const auto english = session.GiveUp();
    if (!english) {
        // Past the last question there is no answer to show.
        if (m.QuestionLineCount() < 1)
            Say(Messages::NoQuestionFile);
        return;
    }
    ShuffleStrings(m.GiveupMessageCount, m.GiveupMessages);
    RemoveWordButtons();
    // The learner's answer so far, its words apart; nothing built, no heading.
    QStringList given;
    for (const DiffWord& w : DiffWords(built, *english).answer)
        given << w.text;
    if (given.isEmpty()) {
        ui.Label3->hide();
        ui.Label4->hide();
    } else {
        ShowAnswerBeside(given.join(QLatin1Char(' ')), Qt::PlainText);
    }
    ui.Verdict->clear();
    ui.Anser->setPlainText(*english);
    ShowHeldBack();
    SpeakAfterVerdict();
    if (m.Settings.ShowGiveupMessage == 1 && m.GiveupMessageCount > 0 &&
        m.GiveupMessages.size() > 1)
        Say(m.GiveupMessages[1]);
}

void StudyView::Clear()
{
    if (m.QuestionLineCount() < 1) {
        Say(Messages::NoQuestionFile);
        return;
    }
    if (!session.Clear())
        return;
    panel->MakeAllAvailable();
    ui.LabelCHK->clear();
    ui.Anser->clear();
    HideGiveUpAnswer();
}

void StudyView::CheckKey()
{
    // A mode that reveals without the designed チェック button reveals by its key.
    const auto rules = Rules();
    if (rules && (rules->controls.check || rules->check == CheckStep::RevealJapanese))
        JudgeAnswer();
}

void StudyView::ShowGrades(bool shown)
{
    ui.BNotYet->setVisible(shown);
    ui.BRemembered->setVisible(shown);
    // Over the word area, which lies under them and would take their clicks.
    if (shown) {
        ui.BNotYet->raise();
        ui.BRemembered->raise();
    }
    // Return goes on without a grade, so the focus shows 次, where it leads;
    // the grades have their keys.
    if (shown)
        ui.BNext->setFocus();
}

void StudyView::Grade(bool remembered)
{
    if (!session.Grade(remembered))
        return;
    ShowGrades(false);
    Next();
}

void StudyView::Undo()
{
    const bool gaveUp = session.CurrentPhase() == Phase::GivenUp;
    if (!session.Undo())
        return;
    HideGiveUpAnswer();
    // A give-up took the buttons away: the question is shown afresh.
    if (const auto rules = Rules(); rules && rules->wordButtons && gaveUp) {
        RemoveWordButtons();
        ShowRecord();
        return;
    }
    ui.LabelCHK->clear();
    // Buttons still as they were judged go back to before the last word, and
    // the answer with them; after クリア they stay as they are.
    if (const auto& answer = session.RestoredAnswer()) {
        ui.Anser->setPlainText(*answer);
        ui.Anser->moveCursor(QTextCursor::End);
        panel->ShowUsed(session.Words().used);
    }
    FocusForNextKey();
}

void StudyView::Mixed(bool saved)
{
    Say(Messages::Shuffled);
    ui.Text1->setText(QStringLiteral("1"));
    RemoveWordButtons();
    ui.Quest->clear();
    ui.Anser->clear();
    ShowFirstQuestion();
    if (!saved)
        Say(Messages::IniNotWritten);
}

void StudyView::BuildWordButtons()
{
    const WordButtons& words = session.Words();
    if (!words.Built() || WordButtonCount() > 1)
        return;
    panel->Build(words.words, words.sentence);
    RaiseCommentLine();
}

void StudyView::RaiseCommentLine()
{
    // The word area's first row reaches into the comment line's bottom edge:
    // the comment and the verdict are drawn over the buttons, never under.
    ui.LabelCHK->raise();
    ui.Verdict->raise();
}

void StudyView::RemoveWordButtons()
{
    if (WordButtonCount() <= 0)
        return;
    panel->Remove();
}

void StudyView::Word(int index)
{
    const auto picked = session.PickWord(index, AnswerText());
    if (!picked)
        return;
    ui.Anser->setPlainText(picked->answer);
    panel->ShowUsed(session.Words().used);
    ui.Anser->moveCursor(QTextCursor::End);
    if (picked->judged)
        ShowJudged(*picked->judged);
}

bool StudyView::WordKey(const QKeyEvent& key)
{
    // A revealed card is graded by 1 (まだ) and 2 (覚えた).
    if (session.AwaitsGrade() && (key.text() == u"1" || key.text() == u"2")) {
        const bool remembered = key.text() == u"2";
        run([this, remembered] { Grade(remembered); });
        return true;
    }
    const auto rules = Rules();
    if (!rules || !rules->wordButtons || !session.Words().Built())
        return false;
    return panel->Key(key);
}

bool StudyView::CheckSpeech()
{
    const bool available = speech.Available();
    if (ui.mnuStudySpeak->isEnabled() == available)
        return available;
    ui.mnuStudySpeak->setEnabled(available);
    ui.BSpeak->setEnabled(available);
    const QString tip = available ? QStringLiteral("読み上げ (F6)") : speech.Unavailable();
    ui.mnuStudySpeak->setToolTip(tip);
    ui.BSpeak->setToolTip(tip);
    // What is heard needs sound as much as 読み上げ does.
    for (QAction* heard : {ui.mnuStudyListen, ui.mnuStudySpeakSlow}) {
        heard->setEnabled(available);
        heard->setToolTip(available ? QString() : speech.Unavailable());
    }
    // The reason stays with 読み上げ: the status bar keeps the file and counts.
    ui.mnuStudy->setToolTipsVisible(true);
    return available;
}

void StudyView::ShowQuestion(const QuestionView& view)
{
    if (!view.heard) {
        ui.Quest->setText(view.question);
        return;
    }
    // Heard, not read: the Japanese waits for the answer.
    ui.Quest->setText(Messages::Listening);
    if (CheckSpeech())
        speech.Say(view.english);
}

void StudyView::ShowHeldBack()
{
    if (const auto view = session.Current(); view && session.Listening())
        ui.Quest->setText(view->question);
}

void StudyView::SpeakSlowly()
{
    if (!CheckSpeech() || !m.HoldsRecord(m.CurrentIndex) || ui.Quest->text().isEmpty())
        return;
    speech.SaySlowly(EnglishPart(m.Current().Text));
}

void StudyView::Speak()
{
    if (!CheckSpeech())
        return;
    if (speech.Speaking()) {
        speech.Stop();
        return;
    }
    if (!m.HoldsRecord(m.CurrentIndex) || ui.Quest->text().isEmpty())
        return;
    speech.Say(EnglishPart(m.Current().Text));
}

void StudyView::SpeakAfterVerdict()
{
    if (!ui.mnuStudySpeakAfter->isChecked() || !m.HoldsRecord(m.CurrentIndex))
        return;
    if (CheckSpeech())
        speech.Say(EnglishPart(m.Current().Text));
}

int StudyView::WordButtonCount() const
{
    return panel->Count();
}
