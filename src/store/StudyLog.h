#pragma once

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>
#include <functional>
#include <optional>
#include <vector>

// What happened, in the study log.
enum class LogKind
{
    Right,      // a word-button answer judged right
    Wrong,      // judged wrong
    Remembered, // a card graded 覚えた
    NotYet,     // a card graded まだ
    GiveUp,
    Undo,    // the last verdict taken back
    Clear,   // 履歴のクリア: the file's counters zeroed and saved
    Mix,     // 混ぜる
    Save,    // the file's history written to english.ini
    Discard, // 保存しない at the frame's close: the answers since the save are dropped
    Seed,    // a question studied before the log knew it starts its review schedule
};

// Whether an event changed a question's counters.
bool Counts(LogKind kind);
// The name a kind is stored under, and back; nothing for a name no kind has.
QString KindName(LogKind kind);
std::optional<LogKind> KindNamed(QStringView name);

// One row of the study log. The counters are the question's after the event,
// so putting an event back sets them, and doing it twice changes nothing.
struct LogEvent
{
    qint64 at = 0; // milliseconds since the epoch, UTC
    QString file;  // the question file's path
    int lines = 0; // the file's fingerprint: its question count and total length
    qint64 total = 0;
    int line = 0; // the question's line in the file; 0 for the whole file
    QString text; // the question's line
    // The id the log keeps the text under, where a step hands ids instead of
    // texts (Scan).
    qint64 textId = 0;
    int mode = 0; // the operation mode
    LogKind kind = LogKind::Right;
    double seconds = 0; // from the question's showing to the event
    int correct = 0;
    int wrong = 0;
};

// What the log knows of a question file when it is loaded.
struct LogRecall
{
    QString file;
    // The counting events since the file's last save, 保存しない or clear, in
    // order: answers a run that ended without saving gave.
    std::vector<LogEvent> unsaved;
    // For the fingerprint asked about (an earlier version of the file), the
    // text of each line the log saw then, by line.
    QHash<int, QString> texts;
    // With those texts: the counters the last counting event of each line's
    // text left under this path since its last clear, whatever the file's
    // fingerprint was then (correct, wrong).
    QHash<QString, std::pair<int, int>> lastCounters;
};

// A reader's state kept in the log after a read of a file's events, so that
// the next read of that file starts from it and reads only the events that
// came after: a year of answers is not read again at every load.
struct ScanCheckpoint
{
    // On the log's thread, with the bytes the last read kept: the ids of the
    // texts the state names when the bytes still serve the reader (its
    // state is then theirs), nothing when every event must be read.
    std::function<std::optional<std::vector<qint64>>(QIODevice& bytes)> resume;
    // On the log's thread once the events are read: writes the state to
    // keep; false when it is not worth keeping.
    std::function<bool(QIODevice& bytes)> keep;
    // A state is kept once this many events were read after the last one.
    int every = 5000;
};

class StudyLogWriter;

// The study log: every counted event, one row each, in an SQLite database
// beside english.ini. Rows are written on a thread of its own in the order they
// came, those queued together in one transaction (WAL, synchronous=FULL), so
// the window never waits and a row written survives a kill or a power cut.
// english.ini never depends on it: a log that cannot be opened costs nothing
// but itself.
class StudyLog : public QObject
{
    Q_OBJECT

public:
    explicit StudyLog(const QString& path, QObject* parent = nullptr);
    // Writes what is queued, then closes.
    ~StudyLog() override;

    // Starts the log's thread and opens the log there: a damaged one, or
    // another program's database, is moved aside and a new one begun
    // (damaged, foreign), a missing driver or an unwritable
    // folder leave the log off (unavailable). Rows and questions given before
    // wait for it. Once only; start-up calls it after the window is painted.
    void Open();
    // Queues one row.
    void Append(const LogEvent& event);
    // Asks what the log knows of file (recalled): its unsaved answers, and
    // the texts of its lines under the fingerprint lines/total when one is
    // given. Answered even when the log is off, with nothing in it.
    void Recall(const QString& file, int lines = 0, qint64 total = 0);
    // Hands every event of file that the review schedule follows (verdicts,
    // grades, give-ups, undos and seeds), in order, to each on the log's
    // thread, each naming its text by textId alone; then each text those
    // events named, once, with its id, to texts; then calls done on context's
    // thread. A year of events is then a read of numbers, and each sentence
    // is read once. Rows queued before are read too. With the log off, done
    // is called with nothing read. With a checkpoint the read starts from the
    // state kept for file where that serves, and keeps a new one.
    void Scan(const QString& file, std::function<void(const LogEvent&)> each,
              std::function<void(qint64 id, const QString& text)> texts, QObject* context,
              std::function<void()> done, ScanCheckpoint checkpoint = {});
    // The number of answers on each day (the learner's days as Julian day
    // numbers, starting at dayStartHour local time) from the day fromDay on,
    // for every file, handed to done on context's thread.
    void AnswersPerDay(int fromDay, int dayStartHour, QObject* context,
                       std::function<void(std::vector<std::pair<int, int>>)> done);
    // Returns once every row queued so far is written (opening the log when
    // rows wait and it was not opened).
    void Flush();

    const QString& Path() const { return path; }

signals:
    void damaged(const QString& movedTo);
    // study.sqlite was another program's database: moved aside unchanged, a
    // new log begun.
    void foreign(const QString& movedTo);
    void unavailable(const QString& why);
    // Rows could not be written and are kept to be tried again (why), or,
    // with why empty, the rows kept were written after all.
    void writing(const QString& why);
    void recalled(const LogRecall& recall);

private:
    friend class StudyLogWriter;
    // Rows waiting for the writer, taken by it in one piece.
    std::vector<LogEvent> TakePending();
    // Rows that could not be written, back before those queued since.
    void PutBack(std::vector<LogEvent> rows);

    QString path;
    QThread thread;
    StudyLogWriter* writer = nullptr;
    bool opened = false;
    QMutex pendingLock;
    std::vector<LogEvent> pending;
};

// The log's schema version, kept in PRAGMA user_version. Version 1 kept each
// event's text in its row; 2 keeps each text once, in a table the events name.
inline constexpr int StudyLogVersion = 2;
// Marks the log as ours, in PRAGMA application_id ("QMLG").
inline constexpr qint32 StudyLogApplicationId = 0x514D4C47;
