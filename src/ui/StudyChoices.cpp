#include "ui/StudyChoices.h"

#include "quiz/Clock.h"
#include "quiz/DailyReview.h"
#include "quiz/StudySession.h"
#include "ui/DialogSeam.h"
#include "ui/FitDialog.h"
#include "ui/MainControls.h"
#include "ui/MemoryModel.h"
#include "ui/Messages.h"
#include "ui/RetentionDialog.h"
#include "ui/StudyView.h"

#include <QAction>
#include <QCryptographicHash>
#include <QSettings>
#include <QWidget>

namespace {

const QString ShowAnswerKey = QStringLiteral("Study/ShowAnswerAfterWrong");
const QString HardWordsKey = QStringLiteral("Study/HardWordButtons");
const QString ListeningKey = QStringLiteral("Study/Listening");
const QString DayStartKey = QStringLiteral("Study/DayStart");

// Where a question file was left: one key per path, which may hold any
// character a settings key may not.
QString PlaceKey(const QString& file)
{
    return QStringLiteral("Resume/") +
           QString::fromLatin1(file.toUtf8().toBase64(QByteArray::Base64UrlEncoding |
                                                      QByteArray::OmitTrailingEquals));
}

// A question's mark: the same text has the same mark in every run.
QString TextMark(QStringView text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().left(16));
}

} // namespace

StudyChoices::StudyChoices(QWidget* mainWindow, const MainControls& ui, QSettings& settingsStore,
                           DialogSeam& dialogs, StudySession& studySession, StudyView& view,
                           DailyReview& review, std::function<void(std::function<void()>)> run)
    : QObject(mainWindow), window(mainWindow), store(settingsStore), session(studySession)
{
    // A checkable choice kept under key, applied now and at each change.
    const auto keep = [this](QAction* action, const QString& key, bool preset,
                             std::function<void(bool)> apply) {
        action->setChecked(store.value(key, preset).toBool());
        apply(action->isChecked());
        connect(action, &QAction::toggled, this, [this, key, apply](bool on) {
            store.setValue(key, on);
            apply(on);
        });
    };
    keep(ui.mnuStudyShowAnswer, ShowAnswerKey, true, [](bool) {});
    keep(ui.mnuStudyHardWords, HardWordsKey, false, [this](bool on) { session.SetHardWords(on); });
    keep(ui.mnuStudyListen, ListeningKey, false, [this](bool on) { session.SetListening(on); });

    connect(ui.mnuStudyNewPerDay, &QAction::triggered, this, [this, &dialogs, &review] {
        if (const auto n = dialogs.AskNumber(window, QStringLiteral("今日の復習"),
                                             QStringLiteral("1日に新しく出題する問題の数："),
                                             review.NewPerDay(), 0, 1000))
            review.SetNewPerDay(*n);
    });
    bool ok = false;
    const int hour = store.value(DayStartKey, DefaultDayStart).toInt(&ok);
    SetDayStart(ok ? hour : DefaultDayStart);
    connect(ui.mnuStudyDayStart, &QAction::triggered, this, [this, &dialogs] {
        if (const auto n = dialogs.AskNumber(window, QStringLiteral("日付の区切り"),
                                             QStringLiteral("1日が始まる時刻（0〜23時）："),
                                             DayStart(), 0, 23)) {
            store.setValue(DayStartKey, *n);
            SetDayStart(*n);
        }
    });

    // The memory model: the parameters and retention kept, and the dialogs
    // that choose them, once the study log is kept.
    ApplyStoredModel(store);
    connect(ui.mnuStudyFit, &QAction::triggered, this, [this, &review, &view] {
        if (!review.Keeper()) {
            view.Say(Messages::ReviewWithoutLog);
            return;
        }
        auto* dialog = new FitDialog(*review.Keeper(), store, window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    });
    connect(ui.mnuStudyRetention, &QAction::triggered, this, [this, &review] {
        auto* dialog = new RetentionDialog(session, review.Keeper(), store, window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    });
    connect(ui.mnuStudyFromStart, &QAction::triggered, this,
            [&view, run] { run([&view] { view.FromStart(); }); });
    connect(ui.mnuStudySpeakSlow, &QAction::triggered, this,
            [&view, run] { run([&view] { view.SpeakSlowly(); }); });
    connect(&session, &StudySession::questionShown, this, &StudyChoices::KeepPlace);
    view.SetResume([this](const QString& file) { return ResumeLine(file); });
}

int StudyChoices::ResumeLine(const QString& file) const
{
    const Module1& m = session.State();
    if (file.isEmpty() || !m.HasHistory())
        return 0;
    // The line and the mark of its text: a file edited since is found again
    // at the line its question moved to.
    const QStringList kept = store.value(PlaceKey(file)).toString().split(QLatin1Char(' '));
    if (kept.size() != 2)
        return 0;
    const int line = kept[0].toInt();
    const QString& mark = kept[1];
    // Its own line when that still holds the text (one mark worked out),
    // else the first line that does.
    const QuestionList& table = m.QuestionTable();
    for (int i = 1; i <= m.QuestionLineCount() && m.HoldsRecord(i); ++i) {
        if (table[size_t(i)].LineNo == line && TextMark(table[size_t(i)].Text) == mark)
            return line;
    }
    for (int i = 1; i <= m.QuestionLineCount() && m.HoldsRecord(i); ++i) {
        if (table[size_t(i)].Length > 0 && TextMark(table[size_t(i)].Text) == mark)
            return table[size_t(i)].LineNo;
    }
    return 0;
}

void StudyChoices::KeepPlace(int index)
{
    const Module1& m = session.State();
    if (!m.HasHistory() || !m.HoldsRecord(index))
        return;
    const QuestionRecord& r = m.QuestionTable()[size_t(index)];
    store.setValue(PlaceKey(m.LoadedQuestionFile),
                   QStringLiteral("%1 %2").arg(r.LineNo).arg(TextMark(r.Text)));
}
