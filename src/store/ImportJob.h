#pragma once

#include "store/Import.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>
#include <atomic>
#include <thread>

// One import, read and written off the window's thread: the file is read,
// its format found and its rows split on a thread of the job's own, the
// first rows shown as soon as they are read; then, for the columns chosen,
// the question file is made from a second reading, holding only what it
// writes. Either step can be cancelled at any time.
class ImportJob : public QObject
{
    Q_OBJECT

public:
    enum class Phase
    {
        Reading,
        Read, // every row read: the columns can be chosen
        Building,
        Built, // Result() holds the question file
        Cancelled,
        Failed, // the file could not be read
    };

    // The first rows as read, their fields cut at MaxImportField + 1, HTML
    // read as text, and the columns guessed from them.
    struct Preview
    {
        QList<QStringList> rows; // up to ImportGuessRows
        QStringList names;       // from a #columns: header, if any
        int english = -1;
        int japanese = -1;
    };

    explicit ImportJob(QString path, QObject* parent = nullptr);
    // Cancels what runs and waits for it.
    ~ImportJob() override;

    // Starts the reading.
    void Start();
    // Once Read: starts making the question file of these columns, with what
    // shape leaves out and its order.
    void Build(int englishColumn, int japaneseColumn, ImportShape shape = {});
    void Cancel();
    // Blocks until the step under way has ended; for tests and the benchmark.
    void Wait();

    Phase State() const;
    // Of the step under way, 0 to 1000.
    int Permille() const;
    Preview FirstRows() const;
    // Rows and columns read so far (all of them once Read).
    qint64 Rows() const;
    int Columns() const;
    // The lines of quotes found never closed.
    QList<qint64> UnclosedQuotes() const;
    // Once Built: the question file and what was left out.
    ImportedQuestions TakeResult();
    const QString& Path() const { return path; }

signals:
    // The first rows are there (again, after a quote found unclosed made the
    // reading begin again).
    void previewed();
    void progressed(int permille);
    // A step ended: State() says how.
    void finished();

private:
    void Run(const std::function<void()>& step);
    void ReadAll();
    void BuildFile(int englishColumn, int japaneseColumn, const ImportShape& shape);
    bool GoOn(qint64 done, qint64 total);
    void Finish(Phase phase);

    const QString path;
    std::thread worker;
    std::atomic<bool> cancelled{false};
    std::atomic<int> permille{0};
    mutable QMutex lock;
    QWaitCondition ended;
    Phase phase = Phase::Reading;
    Preview preview;
    qint64 rows = 0;
    int columns = 0;
    ImportFormat format;
    ImportedQuestions result;
};
