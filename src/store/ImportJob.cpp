/*
 * Runs one import in two steps on a single worker thread. Start reads the whole file, finds its
 * format and counts its rows while publishing a preview; Build, taken only once the phase is Read,
 * makes the question file from a second reading of the file. The phase, preview, counts, format
 * and result are shared under lock, while cancelled and permille are atomics read without it.
 * Every step ends through Finish, which sets the phase, wakes Wait and emits finished; both scans
 * poll GoOn, and its false stops them.
 */
#include "store/ImportJob.h"

#include "store/TextFile.h"

#include <QFile>
#include <QMutexLocker>
#include <algorithm>

ImportJob::ImportJob(QString file, QObject* parent) : QObject(parent), path(std::move(file)) {}

ImportJob::~ImportJob()
{
    // Set before the join so a running step's next GoOn returns false and the thread ends soon;
    // the join keeps the thread from outliving the object it uses.
    cancelled = true;
    if (worker.joinable())
        worker.join();
}

void ImportJob::Run(const std::function<void()>& step)
{
    // Assigning to a joinable std::thread calls std::terminate, so the ended thread of the
    // previous step is joined first.
    if (worker.joinable())
        worker.join();
    worker = std::thread(step);
}

void ImportJob::Start()
{
    Run([this] { ReadAll(); });
}

void ImportJob::Build(int englishColumn, int japaneseColumn, ImportShape shape)
{
    {
        QMutexLocker locked(&lock);
        // A Build outside Read is ignored: a second Build while Building, or one after Cancel or a
        // failed read, does nothing.
        if (phase != Phase::Read)
            return;
        phase = Phase::Building;
    }
    // Reset so the build's progress starts at 0; GoOn emits only when the value changes.
    permille = 0;
    Run([this, englishColumn, japaneseColumn, shape] {
        BuildFile(englishColumn, japaneseColumn, shape);
    });
}

void ImportJob::Cancel()
{
    // A running step sees the flag at its next GoOn call.
    cancelled = true;
    QMutexLocker locked(&lock);
    // A job between its steps has nothing running to notice.
    if (phase == Phase::Read)
        phase = Phase::Cancelled;
}

void ImportJob::Wait()
{
    QMutexLocker locked(&lock);
    // Looping covers spurious wakeups; when no step runs this returns at once.
    while (phase == Phase::Reading || phase == Phase::Building)
        ended.wait(&lock);
}

ImportJob::Phase ImportJob::State() const
{
    QMutexLocker locked(&lock);
    return phase;
}

int ImportJob::Permille() const
{
    return permille;
}

ImportJob::Preview ImportJob::FirstRows() const
{
    QMutexLocker locked(&lock);
    return preview;
}

qint64 ImportJob::Rows() const
{
    QMutexLocker locked(&lock);
    return rows;
}

int ImportJob::Columns() const
{
    QMutexLocker locked(&lock);
    return columns;
}

QList<qint64> ImportJob::UnclosedQuotes() const
{
    QMutexLocker locked(&lock);
    return UnclosedQuoteLines(format);
}

ImportedQuestions ImportJob::TakeResult()
{
    QMutexLocker locked(&lock);
    return std::exchange(result, ImportedQuestions());
}

bool ImportJob::GoOn(qint64 done, qint64 total)
{
    // For example, done 250 of total 1000 gives 250; a total of 0 gives 1000, and the min caps an
    // overshooting done at 1000.
    const int now = total > 0 ? int(std::min<qint64>(1000, done * 1000 / total)) : 1000;
    // exchange hands back the old value, so a scan polling many times within one permille emits
    // once; the signal comes from the worker thread.
    if (permille.exchange(now) != now)
        emit progressed(now);
    return !cancelled;
}

void ImportJob::Finish(Phase how)
{
    {
        QMutexLocker locked(&lock);
        // A cancel overrides how the step ended, so a step that completed after Cancel still
        // reports Cancelled.
        phase = cancelled ? Phase::Cancelled : how;
        ended.wakeAll();
    }
    // Emitted after the lock is released, so a directly connected slot can call State() or
    // TakeResult().
    emit finished();
}

void ImportJob::ReadAll()
{
    QByteArray bytes;
    {
        QFile file(path);
        // A file above MaxTextFileBytes fails before anything is read.
        if (!file.open(QIODevice::ReadOnly) || file.size() > MaxTextFileBytes)
            return Finish(Phase::Failed);
        try {
            bytes = file.readAll();
        } catch (const std::bad_alloc&) {
            return Finish(Phase::Failed);
        }
        if (file.error() != QFileDevice::NoError)
            return Finish(Phase::Failed);
    }
    ImportFormat found = FindImportFormat(bytes);
    // The rows are counted and only the first kept: the question file is
    // made from a second reading.
    QList<QStringList> first;
    qsizetype shownRows = 0;
    qint64 count = 0;
    int widest = 0;
    const auto showFirst = [&] {
        ImportTable table;
        table.rows = first;
        for (QStringList& row : table.rows) {
            if (found.html) {
                for (QString& field : row)
                    field = StripHtml(field);
            }
            table.columns = std::max(table.columns, int(row.size()));
        }
        Preview shown;
        shown.english = GuessEnglishColumn(table);
        shown.japanese = GuessJapaneseColumn(table, shown.english);
        shown.rows = std::move(table.rows);
        shown.names = found.names;
        shownRows = first.size();
        {
            QMutexLocker locked(&lock);
            preview = std::move(shown);
        }
        emit previewed();
    };
    const auto row = [&](QStringList& fields) {
        ++count;
        widest = std::max(widest, int(fields.size()));
        if (first.size() < ImportGuessRows)
            first << fields;
    };
    // ScanImport calls this when it begins the reading again; a shownRows of 0 makes the next
    // progress call show the preview anew.
    const auto restart = [&] {
        first.clear();
        shownRows = 0;
        count = 0;
        widest = 0;
    };
    const qint64 total = bytes.size();
    // Each progress call publishes the counts so far, then shows the preview when the first rows
    // arrive and again once ImportGuessRows are held, never twice for the same size.
    const bool done = ScanImport(bytes, found, row, restart, [&](qint64 at) {
        {
            QMutexLocker locked(&lock);
            rows = count;
            columns = widest;
        }
        // The first rows go to the window as soon as there are any, and again
        // once the guess has all its rows.
        if (first.size() != shownRows && (shownRows == 0 || first.size() == ImportGuessRows))
            showFirst();
        return GoOn(at, total);
    });
    // The whole file's bytes are freed now, not held while the job waits for Build.
    bytes = QByteArray();
    if (!done)
        return Finish(Phase::Cancelled);
    {
        QMutexLocker locked(&lock);
        rows = count;
        columns = widest;
        // The format is kept only after a complete read; BuildFile copies it under the lock.
        format = found;
    }
    showFirst();
    Finish(Phase::Read);
}

void ImportJob::BuildFile(int englishColumn, int japaneseColumn, const ImportShape& shape)
{
    QFile file(path);
    ImportedQuestions made;
    if (!file.open(QIODevice::ReadOnly))
        return Finish(Phase::Failed);
    // Progress of the second reading is measured against the file's size.
    const qint64 total = file.size();
    ImportFormat found;
    {
        QMutexLocker locked(&lock);
        found = format;
    }
    try {
        if (!BuildQuestionFile(file, found, englishColumn, japaneseColumn, made,
                               [&](qint64 at) { return GoOn(at, total); }))
            return Finish(cancelled ? Phase::Cancelled : Phase::Failed);
        ShapeQuestionFile(made, shape);
    } catch (const std::bad_alloc&) {
        return Finish(Phase::Failed);
    }
    {
        QMutexLocker locked(&lock);
        // TakeResult swaps this out, so a second call gets an empty result.
        result = std::move(made);
    }
    Finish(Phase::Built);
}
