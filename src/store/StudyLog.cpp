#include "store/StudyLog.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QUuid>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace {

constexpr std::array AllKinds{LogKind::Right,   LogKind::Wrong,  LogKind::Remembered,
                              LogKind::NotYet,  LogKind::GiveUp, LogKind::Undo,
                              LogKind::Clear,   LogKind::Mix,    LogKind::Save,
                              LogKind::Discard, LogKind::Seed};

// The tables, as the schema of StudyLogVersion. Each statement is safe to run
// on a log that has them already.
const char* const Schema[] = {
    "CREATE TABLE IF NOT EXISTS files ("
    " id INTEGER PRIMARY KEY,"
    " path TEXT NOT NULL UNIQUE)", // a question file's path, as english.ini names it
    // Each question's line once, however often it is answered: an event
    // costs its numbers only. Found again by a hash of it (TextHash), an
    // index a tenth of the size of one on the texts themselves.
    "CREATE TABLE IF NOT EXISTS texts ("
    " id INTEGER PRIMARY KEY,"
    " hash INTEGER NOT NULL,"
    " text TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS texts_by_hash ON texts(hash)",
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY,"
    " at INTEGER NOT NULL,"                        // milliseconds since the epoch, UTC
    " file INTEGER NOT NULL REFERENCES files(id)," // the question file
    " lines INTEGER NOT NULL,"                     // its fingerprint: question count
    " total INTEGER NOT NULL,"                     // and total length
    " line INTEGER NOT NULL,"                      // the question's line, 0 for the whole file
    " text INTEGER NOT NULL REFERENCES texts(id)," // the question's line as it was
    " mode INTEGER NOT NULL,"                      // the operation mode
    " kind TEXT NOT NULL,"                         // what happened
    " ms INTEGER NOT NULL,"                        // from the question's showing
    " correct INTEGER NOT NULL,"                   // the counters after the event
    " wrong INTEGER NOT NULL)",
    // The answers of each quarter of an hour (less those taken back), kept
    // with the events: the 記録 tab's calendar reads a year of them in a few
    // thousand rows. A quarter of an hour lies within one local day wherever
    // the clock is set, every offset in use being a multiple of it.
    // The schedule reader's state after a file's events up to upto (whose
    // moment is at, so a log whose rows changed below it is read whole), so
    // that a load reads only the events since. Derived from the events alone:
    // a log without it, or a program that does not know it, loses nothing.
    "CREATE TABLE IF NOT EXISTS checkpoints ("
    " file INTEGER PRIMARY KEY REFERENCES files(id),"
    " upto INTEGER NOT NULL,"
    " at INTEGER NOT NULL,"
    " digest BLOB NOT NULL)", // SHA-1 of the parts' bytes in order
    // The state in parts of CheckpointPart bytes, read and written as a
    // stream: a file's state is megabytes, never held whole.
    "CREATE TABLE IF NOT EXISTS checkpoint_parts ("
    " file INTEGER NOT NULL REFERENCES files(id),"
    " part INTEGER NOT NULL,"
    " bytes BLOB NOT NULL,"
    " PRIMARY KEY (file, part))",
    "CREATE TABLE IF NOT EXISTS answers ("
    " quarter INTEGER PRIMARY KEY," // milliseconds since the epoch / 900000
    " n INTEGER NOT NULL)",
    // The last save of a file is looked up at every load. A file's events
    // are otherwise read from its last save on, or all of them in the order
    // they came, which the rows' own order serves.
    ("CREATE INDEX IF NOT EXISTS events_ends ON events(file, id)"
     " WHERE kind IN ('save', 'discard', 'clear')"),
};

// From version 1, whose events held their text and seconds: the events are
// set aside, the tables of today made (Schema), each text put into texts
// once (in the order it first came, then its hash: FromFirstVersion) and the
// events copied over naming it, with the same ids. Run in one transaction.
const char* const FromVersion1[] = {
    "ALTER TABLE events RENAME TO events_version1",
    "DROP INDEX IF EXISTS events_by_file",
    "DROP INDEX IF EXISTS events_ends",
};
const char* const FromVersion1Texts[] = {
    "INSERT INTO texts (hash, text) SELECT 0, text FROM events_version1 GROUP BY text "
    "ORDER BY MIN(id)",
};
const char* const FromVersion1Copy[] = {
    "CREATE INDEX texts_by_text ON texts(text)",
    // Seconds were whole milliseconds divided by 1000.
    ("INSERT INTO events (id, at, file, lines, total, line, text, mode, kind, ms, correct, "
     "wrong) SELECT e.id, e.at, e.file, e.lines, e.total, e.line, t.id, e.mode, e.kind, "
     "CAST(ROUND(e.seconds * 1000) AS INTEGER), e.correct, e.wrong FROM events_version1 e "
     "JOIN texts t ON t.text = e.text ORDER BY e.id"),
    "DROP INDEX texts_by_text",
    "DROP TABLE events_version1",
    ("INSERT INTO answers (quarter, n) SELECT at / 900000, SUM(CASE kind WHEN 'undo' THEN -1 "
     "ELSE 1 END) FROM events WHERE kind IN ('right', 'wrong', 'remembered', 'notyet', 'undo') "
     "GROUP BY 1"),
};

// A kept state's parts, in bytes.
constexpr qint64 CheckpointPart = 64 * 1024;

// A kept state read part by part, as its query hands the parts.
class PartsIn : public QIODevice
{
public:
    explicit PartsIn(QSqlQuery& parts) : q(parts) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 most) override
    {
        qint64 n = 0;
        while (n < most) {
            if (at == part.size()) {
                if (!q.next())
                    break;
                part = q.value(0).toByteArray();
                at = 0;
                continue;
            }
            const qint64 k = std::min<qint64>(most - n, part.size() - at);
            std::memcpy(data + n, part.constData() + at, static_cast<size_t>(k));
            n += k;
            at += k;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QSqlQuery& q;
    QByteArray part;
    qint64 at = 0;
};

// A state written into parts of a file as it comes.
class PartsOut : public QIODevice
{
public:
    PartsOut(QSqlDatabase database, qint64 fileId) : q(database), file(fileId)
    {
        q.prepare(
            QStringLiteral("INSERT INTO checkpoint_parts (file, part, bytes) VALUES (?, ?, ?)"));
        open(QIODevice::WriteOnly);
    }
    bool isSequential() const override { return true; }
    // Writes the last part; false when a part could not be written.
    bool Finish() { return Put() && written; }
    // Of every byte written.
    QByteArray Digest() const { return digest.result(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        part.append(data, size);
        if (part.size() >= CheckpointPart && !Put())
            return -1;
        return size;
    }

private:
    bool Put()
    {
        if (part.isEmpty())
            return true;
        digest.addData(part);
        q.addBindValue(file);
        q.addBindValue(parts++);
        q.addBindValue(part);
        written = q.exec() && written;
        part.clear();
        return written;
    }

    QSqlQuery q;
    qint64 file;
    int parts = 0;
    QByteArray part;
    QCryptographicHash digest{QCryptographicHash::Sha1};
    bool written = true;
};

// Our tables' columns, in order: a table of another shape is not ours.
const std::pair<const char*, const char*> Shapes[] = {
    {"files", "id path"},
    {"texts", "id hash text"},
    {"answers", "quarter n"},
    {"checkpoints", "file upto at digest"},
    {"checkpoint_parts", "file part bytes"},
    {"events", "id at file lines total line text mode kind ms correct wrong"},
    {"events", "id at file lines total line text mode kind seconds correct wrong"}, // version 1
};

// The hash texts are found by: FNV-1a of the UTF-16 units, the same in every
// build and every run.
qint64 TextHash(QStringView text)
{
    quint32 h = 2166136261u;
    for (const QChar c : text) {
        h = (h ^ c.unicode()) * 16777619u;
    }
    return h;
}

// The page cache of the log's connection. Its steps are appends and reads
// from one end to the other, which a large cache does not speed up; SQLite's
// default of 2 MB would stay resident for the whole run.
constexpr int CacheKib = 256;

// Bounds the texts' ids the writer remembers: those of the questions of a
// session, not of every file ever studied.
constexpr int RememberedTexts = 4096;

// How long rows that could not be written wait before the next try.
constexpr int RetryMs = 2000;

// What the window says while rows cannot be written, by SQLite's reason (none
// when a file of the log was found unwritable before SQLite was asked).
QString WhyNotWritten(const QSqlError& error)
{
    const int code = error.nativeErrorCode().toInt() & 0xFF;
    if (code == 13) // SQLITE_FULL
        return QStringLiteral("ディスクが満杯のため、回答を保留中です。");
    return QStringLiteral("学習記録に書けないため、回答を保留中です。");
}

} // namespace

bool Counts(LogKind kind)
{
    return kind == LogKind::Right || kind == LogKind::Wrong || kind == LogKind::Remembered ||
           kind == LogKind::NotYet || kind == LogKind::Undo;
}

QString KindName(LogKind kind)
{
    switch (kind) {
    case LogKind::Right:
        return QStringLiteral("right");
    case LogKind::Wrong:
        return QStringLiteral("wrong");
    case LogKind::Remembered:
        return QStringLiteral("remembered");
    case LogKind::NotYet:
        return QStringLiteral("notyet");
    case LogKind::GiveUp:
        return QStringLiteral("giveup");
    case LogKind::Undo:
        return QStringLiteral("undo");
    case LogKind::Clear:
        return QStringLiteral("clear");
    case LogKind::Mix:
        return QStringLiteral("mix");
    case LogKind::Save:
        return QStringLiteral("save");
    case LogKind::Discard:
        return QStringLiteral("discard");
    case LogKind::Seed:
        return QStringLiteral("seed");
    }
    return {};
}

std::optional<LogKind> KindNamed(QStringView name)
{
    for (const LogKind k : AllKinds) {
        if (name == KindName(k))
            return k;
    }
    return std::nullopt;
}

// Owns the connection, on the log's thread.
class StudyLogWriter : public QObject
{
public:
    StudyLogWriter(StudyLog& log, QString logPath) : owner(log), path(std::move(logPath)) {}
    ~StudyLogWriter() override { Close(); }

    // Opens the log once; every step on the log calls it first, so steps
    // asked for before the thread started find it open.
    void Open()
    {
        if (std::exchange(tried, true))
            return;
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
            emit owner.unavailable(QStringLiteral("SQLiteがないため学習記録は残りません。"));
            return;
        }
        if (!Connect()) {
            Close();
            NotOpened();
            return;
        }
        if (const Health health = Healthy(); health != Health::Ours) {
            Close();
            if (!MoveAside(health)) {
                emit owner.unavailable(
                    health == Health::Foreign
                        ? QStringLiteral("study.sqliteが別のソフトのため記録しません。")
                        : QStringLiteral("学習記録を開けないため、記録しません。"));
                return;
            }
        }
        switch (Prepare()) {
        case Prepared::Ready:
            if (aside.isEmpty())
                return;
            if (asideForeign)
                emit owner.foreign(aside);
            else
                emit owner.damaged(aside);
            return;
        case Prepared::Newer:
            Close();
            emit owner.unavailable(QStringLiteral("学習記録が新しい版のため、記録しません。"));
            return;
        case Prepared::Failed:
            Close();
            NotOpened();
            return;
        }
    }

    // The log could not be opened for a reason that may pass (a full disk, a
    // folder not writable yet): said once, and tried again with the rows kept.
    void NotOpened()
    {
        tried = false;
        retriable = true;
        if (!std::exchange(saidNotOpened, true))
            emit owner.unavailable(QStringLiteral("学習記録を開けないため、記録しません。"));
    }

    void RetryLater()
    {
        if (std::exchange(retrying, true))
            return;
        QTimer::singleShot(RetryMs, this, [this] {
            retrying = false;
            Drain();
        });
    }

    // Writes every row queued so far, in one transaction. Rows that cannot be
    // written (a full disk, a log made read-only) are kept and tried again
    // until they can, and at the end of the run at the latest.
    void Drain()
    {
        Open();
        std::vector<LogEvent> rows = owner.TakePending();
        if (rows.empty())
            return;
        if (!open) {
            // Kept for when the log opens; a log that is off for good
            // (another version's, no SQLite) takes nothing.
            if (retriable) {
                owner.PutBack(std::move(rows));
                failing = true;
                RetryLater();
            }
            return;
        }
        if (!Writable()) {
            Hold(std::move(rows), QSqlError());
            return;
        }
        QSqlDatabase d = db();
        QSqlError error;
        bool begun = false;
        if (!(begun = d.transaction()))
            error = d.lastError();
        QSqlQuery q(d);
        struct
        {
            QSqlQuery query;
            bool exec(const LogEvent& e)
            {
                query.bindValue(0, e.at / 900000);
                query.bindValue(1, e.kind == LogKind::Undo ? -1 : 1);
                return query.exec();
            }
        } answered{QSqlQuery(d)};
        if (!error.isValid() && !answered.query.prepare(QStringLiteral(
                                    "INSERT INTO answers (quarter, n) VALUES (?, ?) "
                                    "ON CONFLICT(quarter) DO UPDATE SET n = n + excluded.n")))
            error = answered.query.lastError();
        if (!error.isValid() &&
            !q.prepare(QStringLiteral("INSERT INTO events (at, file, lines, total, line, text, "
                                      "mode, kind, ms, correct, wrong) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
            error = q.lastError();
        for (const LogEvent& e : rows) {
            if (error.isValid())
                break;
            const std::optional<qint64> file = FileId(e.file, true, &error);
            if (!file)
                break;
            const std::optional<qint64> text = TextId(e.text, &error);
            if (!text)
                break;
            q.bindValue(0, e.at);
            q.bindValue(1, *file);
            q.bindValue(2, e.lines);
            q.bindValue(3, e.total);
            q.bindValue(4, e.line);
            q.bindValue(5, *text);
            q.bindValue(6, e.mode);
            q.bindValue(7, KindName(e.kind));
            q.bindValue(8, std::llround(e.seconds * 1000));
            q.bindValue(9, e.correct);
            q.bindValue(10, e.wrong);
            if (!q.exec()) {
                error = q.lastError();
                break;
            }
            if (Counts(e.kind) && !answered.exec(e)) {
                error = answered.query.lastError();
                break;
            }
        }
        q.finish();
        answered.query.finish();
        if (!error.isValid() && !d.commit())
            error = d.lastError();
        if (!error.isValid()) {
            if (std::exchange(failing, false))
                emit owner.writing(QString());
            return;
        }
        if (begun)
            d.rollback();
        // A file's or a text's id made in a transaction that did not land
        // is no id.
        fileIds.clear();
        textIds.clear();
        Hold(std::move(rows), error);
    }

    // Rows not written, kept to be tried again; said when the trouble begins.
    void Hold(std::vector<LogEvent> rows, const QSqlError& error)
    {
        owner.PutBack(std::move(rows));
        if (!std::exchange(failing, true))
            emit owner.writing(WhyNotWritten(error));
        RetryLater();
    }

    void Recall(const QString& file, int lines, qint64 total)
    {
        Drain();
        LogRecall recall;
        recall.file = file;
        if (open && Writable()) {
            ReadUnsaved(file, recall.unsaved);
            if (lines > 0) {
                ReadTexts(file, lines, total, recall.texts);
                ReadLastCounters(file, recall.lastCounters);
            }
        }
        emit owner.recalled(recall);
    }

    void Scan(const QString& fileName, const std::function<void(const LogEvent&)>& each,
              const std::function<void(qint64, const QString&)>& texts,
              const ScanCheckpoint& checkpoint)
    {
        Drain();
        if (!open || !Writable())
            return;
        const std::optional<qint64> file = FileId(fileName, false);
        if (!file)
            return;
        // The texts named, as a set of their ids.
        std::vector<bool> named;
        qint64 first = std::numeric_limits<qint64>::max();
        qint64 last = 0;
        auto nameText = [&](qint64 id) {
            if (id <= 0)
                return;
            if (static_cast<qint64>(named.size()) <= id)
                named.resize(static_cast<size_t>(id) * 2, false);
            named[static_cast<size_t>(id)] = true;
            first = std::min(first, id);
            last = std::max(last, id);
        };
        const qint64 from = checkpoint.resume ? Resume(*file, checkpoint, nameText) : 0;
        // A row as three numbers: its moment, its text, and the kind, the
        // mode and the counters packed in one, each column read costing as
        // much as the rest of the row.
        QString kindNumber = QStringLiteral("CASE kind");
        for (const LogKind k : AllKinds)
            kindNumber +=
                QStringLiteral(" WHEN '%1' THEN %2").arg(KindName(k)).arg(static_cast<int>(k));
        kindNumber += QStringLiteral(" ELSE 255 END");
        QSqlQuery q(db());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT at, text, (%1) | (mode << 8) | (correct << 16) | "
                                 "(wrong << 32), id FROM events WHERE file = ? AND id > ? AND "
                                 "kind IN ('right', 'wrong', 'remembered', 'notyet', 'giveup', "
                                 "'undo', 'seed') ORDER BY id")
                      .arg(kindNumber));
        q.addBindValue(*file);
        q.addBindValue(from);
        if (!q.exec())
            return;
        LogEvent e;
        e.file = fileName;
        qint64 upto = 0;
        qint64 uptoAt = 0;
        int read = 0;
        while (q.next()) {
            const qint64 packed = q.value(2).toLongLong();
            const int kind = static_cast<int>(packed & 0xFF);
            if (kind == 255)
                continue;
            e.at = q.value(0).toLongLong();
            e.textId = q.value(1).toLongLong();
            e.kind = static_cast<LogKind>(kind);
            e.mode = static_cast<int>((packed >> 8) & 0xFF);
            e.correct = static_cast<int>((packed >> 16) & 0xFFFF);
            e.wrong = static_cast<int>((packed >> 32) & 0xFFFF);
            nameText(e.textId);
            each(e);
            upto = q.value(3).toLongLong();
            uptoAt = e.at;
            ++read;
        }
        if (checkpoint.keep && read > 0 && read >= checkpoint.every)
            Keep(*file, upto, uptoAt, checkpoint.keep);
        if (last == 0)
            return;
        // A file's texts were mostly added together: one pass over their
        // span of the table.
        q.prepare(QStringLiteral("SELECT id, text FROM texts WHERE id BETWEEN ? AND ?"));
        q.addBindValue(first);
        q.addBindValue(last);
        if (!q.exec())
            return;
        while (q.next()) {
            const qint64 id = q.value(0).toLongLong();
            if (id > 0 && id < static_cast<qint64>(named.size()) && named[static_cast<size_t>(id)])
                texts(id, q.value(1).toString());
        }
    }

    // The last event a kept state of file covers, once the state is handed
    // to the reader; 0 (every event) when none is kept or it serves no more.
    template <typename Name>
    qint64 Resume(qint64 file, const ScanCheckpoint& checkpoint, Name&& nameText)
    {
        QSqlQuery q(db());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT c.upto, c.digest FROM checkpoints c JOIN events e ON "
                                 "e.id = c.upto AND e.file = c.file AND e.at = c.at "
                                 "WHERE c.file = ?"));
        q.addBindValue(file);
        if (!q.exec() || !q.next())
            return 0;
        const qint64 upto = q.value(0).toLongLong();
        const QByteArray digest = q.value(1).toByteArray();
        auto parts = [&] {
            q.prepare(
                QStringLiteral("SELECT bytes FROM checkpoint_parts WHERE file = ? ORDER BY part"));
            q.addBindValue(file);
            return q.exec();
        };
        // Damaged bytes that still read as a state would be taken in without
        // a word and carried into every later one: the parts are checked
        // whole, one at a time, before the reader sees any.
        QCryptographicHash read(QCryptographicHash::Sha1);
        if (!parts())
            return 0;
        while (q.next())
            read.addData(q.value(0).toByteArray());
        if (read.result() != digest || !parts())
            return 0;
        PartsIn stream(q);
        const std::optional<std::vector<qint64>> ids = checkpoint.resume(stream);
        if (!ids)
            return 0;
        for (const qint64 id : *ids)
            nameText(id);
        return upto;
    }

    void Keep(qint64 file, qint64 upto, qint64 at, const std::function<bool(QIODevice&)>& keep)
    {
        // Only a help to the next read: a failure here costs nothing else.
        QSqlDatabase d = db();
        if (!d.transaction())
            return;
        QSqlQuery q(d);
        q.prepare(QStringLiteral("DELETE FROM checkpoint_parts WHERE file = ?"));
        q.addBindValue(file);
        bool kept = q.exec();
        QByteArray digest;
        if (kept) {
            PartsOut parts(d, file);
            kept = keep(parts) && parts.Finish();
            digest = parts.Digest();
        }
        q.prepare(QStringLiteral(
            "INSERT OR REPLACE INTO checkpoints (file, upto, at, digest) VALUES (?, ?, ?, ?)"));
        q.addBindValue(file);
        q.addBindValue(upto);
        q.addBindValue(at);
        q.addBindValue(digest);
        kept = kept && q.exec();
        if (!kept || !d.commit())
            d.rollback();
    }

    std::vector<std::pair<int, int>> AnswersPerDay(int fromDay, int dayStartHour)
    {
        Drain();
        std::vector<std::pair<int, int>> days;
        if (!open || !Writable())
            return days;
        // Each answer's day is the local date of its moment the day-start
        // hour earlier, by the local offset in force at that moment (summer
        // time included), as the schedule counts days; every moment of a
        // quarter of an hour has the same.
        QSqlQuery q(db());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral(
            "SELECT CAST(julianday(date(quarter * 900 - ?, 'unixepoch', 'localtime')) + 0.5 AS "
            "INTEGER) AS day, SUM(n) FROM answers WHERE quarter >= ? GROUP BY day "
            "HAVING day >= ? ORDER BY day"));
        q.addBindValue(qint64(dayStartHour) * 3600);
        // Julian day 2440588 is 1970-01-01; a day's margin either side of
        // any offset.
        q.addBindValue((qint64(fromDay) - 2440588 - 2) * 96);
        q.addBindValue(fromDay);
        if (!q.exec())
            return days;
        while (q.next())
            days.push_back({q.value(0).toInt(), q.value(1).toInt()});
        return days;
    }

private:
    QSqlDatabase db() const { return QSqlDatabase::database(name, false); }

    // Whether the log's files can be written. Even a read writes its mark
    // into the shared-memory file, which SQLite maps: a page of a mapping the
    // kernel will not let be written (an immutable or read-only file) ends
    // the process with SIGBUS instead of returning an error. So nothing
    // touches the log while one of its files cannot be written.
    bool Writable() const
    {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const QByteArray file = QFile::encodeName(path + QLatin1String(suffix));
            if (::access(file.constData(), F_OK) == 0 && ::access(file.constData(), W_OK) != 0)
                return false;
        }
        return true;
    }

    // The id of a question file's path in the log; made when asked to.
    std::optional<qint64> FileId(const QString& file, bool make, QSqlError* error = nullptr)
    {
        if (const auto known = fileIds.constFind(file); known != fileIds.cend())
            return *known;
        QSqlQuery q(db());
        q.prepare(QStringLiteral("SELECT id FROM files WHERE path = ?"));
        q.addBindValue(file);
        if (q.exec() && q.next())
            return fileIds[file] = q.value(0).toLongLong();
        if (!make)
            return std::nullopt;
        q.prepare(QStringLiteral("INSERT INTO files (path) VALUES (?)"));
        q.addBindValue(file);
        if (!q.exec()) {
            if (error)
                *error = q.lastError();
            return std::nullopt;
        }
        return fileIds[file] = q.lastInsertId().toLongLong();
    }

    // The id of a question's text in the log, made when the log has none.
    std::optional<qint64> TextId(const QString& text, QSqlError* error)
    {
        // A null text would be looked up as NULL.
        const QString t = text.isNull() ? QStringLiteral("") : text;
        if (const auto known = textIds.constFind(t); known != textIds.cend())
            return *known;
        if (textIds.size() >= RememberedTexts)
            textIds.clear();
        const qint64 hash = TextHash(t);
        QSqlQuery q(db());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT id, text FROM texts WHERE hash = ?"));
        q.addBindValue(hash);
        if (q.exec()) {
            while (q.next()) {
                if (q.value(1).toString() == t)
                    return textIds[t] = q.value(0).toLongLong();
            }
        }
        q.prepare(QStringLiteral("INSERT INTO texts (hash, text) VALUES (?, ?)"));
        q.addBindValue(hash);
        q.addBindValue(t);
        if (!q.exec()) {
            *error = q.lastError();
            return std::nullopt;
        }
        return textIds[t] = q.lastInsertId().toLongLong();
    }

    void ReadUnsaved(const QString& fileName, std::vector<LogEvent>& events)
    {
        const std::optional<qint64> file = FileId(fileName, false);
        if (!file)
            return;
        // The file's last save, 保存しない or clear: what came before is in
        // english.ini, or was dropped.
        QSqlQuery last(db());
        last.prepare(QStringLiteral("SELECT MAX(id) FROM events WHERE file = ? AND kind IN "
                                    "('save', 'discard', 'clear')"));
        last.addBindValue(*file);
        if (!last.exec() || !last.next())
            return;
        const qint64 after = last.value(0).toLongLong();
        QSqlQuery q(db());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral(
            "SELECT e.at, e.lines, e.total, e.line, t.text, e.mode, e.kind, e.ms, e.correct, "
            "e.wrong FROM events e JOIN texts t ON t.id = e.text WHERE e.file = ? AND e.id > ? "
            "AND e.kind IN ('right', 'wrong', 'remembered', 'notyet', 'undo') ORDER BY e.id"));
        q.addBindValue(*file);
        q.addBindValue(after);
        if (!q.exec())
            return;
        while (q.next()) {
            const auto kind = KindNamed(q.value(6).toString());
            if (!kind)
                continue;
            LogEvent e;
            e.file = fileName;
            e.at = q.value(0).toLongLong();
            e.lines = q.value(1).toInt();
            e.total = q.value(2).toLongLong();
            e.line = q.value(3).toInt();
            e.text = q.value(4).toString();
            e.mode = q.value(5).toInt();
            e.kind = *kind;
            e.seconds = static_cast<double>(q.value(7).toLongLong()) / 1000;
            e.correct = q.value(8).toInt();
            e.wrong = q.value(9).toInt();
            events.push_back(std::move(e));
        }
    }

    void ReadLastCounters(const QString& fileName, QHash<QString, std::pair<int, int>>& last)
    {
        const std::optional<qint64> file = FileId(fileName, false);
        if (!file)
            return;
        // Counters from before the file's last clear were cleared with it.
        QSqlQuery q(db());
        q.setForwardOnly(true);
        // Each text's last counting event: SQLite takes the other columns of
        // a group from the row MAX picks.
        q.prepare(QStringLiteral(
            "SELECT t.text, e.correct, e.wrong FROM (SELECT text, correct, wrong, MAX(id) "
            "FROM events WHERE file = ? AND line > 0 AND id > "
            "(SELECT IFNULL(MAX(id), 0) FROM events WHERE file = ? AND kind = 'clear') "
            "AND kind IN ('right', 'wrong', 'remembered', 'notyet', 'undo') GROUP BY text) e "
            "JOIN texts t ON t.id = e.text"));
        q.addBindValue(*file);
        q.addBindValue(*file);
        if (!q.exec())
            return;
        while (q.next())
            last.insert(q.value(0).toString(), {q.value(1).toInt(), q.value(2).toInt()});
    }

    void ReadTexts(const QString& fileName, int lines, qint64 total, QHash<int, QString>& texts)
    {
        const std::optional<qint64> file = FileId(fileName, false);
        if (!file)
            return;
        QSqlQuery q(db());
        q.setForwardOnly(true);
        // The newest text of a line is the one its file had last.
        q.prepare(QStringLiteral("SELECT e.line, t.text FROM (SELECT line, text, MAX(id) "
                                 "FROM events WHERE file = ? AND lines = ? AND total = ? "
                                 "AND line > 0 GROUP BY line) e JOIN texts t ON t.id = e.text"));
        q.addBindValue(*file);
        q.addBindValue(lines);
        q.addBindValue(total);
        if (!q.exec())
            return;
        while (q.next())
            texts.insert(q.value(0).toInt(), q.value(1).toString());
    }

    bool Connect()
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(path);
        if (!d.open())
            return false;
        // Set before the check of a new connection, which goes through every
        // page and would fill the default cache. A file too damaged to take it
        // is found by the check.
        QSqlQuery(d).exec(QStringLiteral("PRAGMA cache_size = -%1").arg(CacheKib));
        return true;
    }

    // A log that is there but does not read well, or a file of another
    // program, is kept aside unchanged for whoever wants it, and a new log
    // begun in its place.
    enum class Health
    {
        Ours,
        Damaged,
        Foreign, // another program's database: never written
    };
    bool MoveAside(Health why)
    {
        asideForeign = why == Health::Foreign;
        aside =
            QFileInfo(path).absolutePath() +
            (asideForeign ? QStringLiteral("/study-foreign-") : QStringLiteral("/study-damaged-")) +
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) +
            QStringLiteral(".sqlite");
        if (!QFile::rename(path, aside)) {
            aside.clear();
            return false;
        }
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            QFile::rename(path + QLatin1String(suffix), aside + QLatin1String(suffix));
        if (Connect() && Healthy() == Health::Ours)
            return true;
        Close();
        return false;
    }

    // Ours by its application id; a log made before the id was set is ours
    // when it holds no table but ours, each of our shape (a new file has none).
    Health Healthy()
    {
        QSqlQuery q(db());
        if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next() ||
            q.value(0).toString() != QLatin1String("ok"))
            return Health::Damaged;
        if (!q.exec(QStringLiteral("PRAGMA application_id")) || !q.next())
            return Health::Damaged;
        const qint64 id = q.value(0).toLongLong();
        if (id == StudyLogApplicationId)
            return Health::Ours;
        if (id != 0)
            return Health::Foreign;
        if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', "
                                   "'view') AND name NOT LIKE 'sqlite!_%' ESCAPE '!'")))
            return Health::Damaged;
        QStringList tables;
        while (q.next())
            tables << q.value(0).toString();
        for (const QString& table : tables) {
            QStringList columns;
            if (!q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
                return Health::Damaged;
            while (q.next())
                columns << q.value(1).toString();
            const QString shape = columns.join(u' ');
            if (std::none_of(std::begin(Shapes), std::end(Shapes), [&](const auto& s) {
                    return table == QLatin1String(s.first) && shape == QLatin1String(s.second);
                }))
                return Health::Foreign;
        }
        return Health::Ours;
    }

    enum class Prepared
    {
        Ready,
        Newer, // written by a newer program: not ours to change
        Failed,
    };
    Prepared Prepare()
    {
        QSqlQuery q(db());
        if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
            return Prepared::Failed;
        const int version = q.value(0).toInt();
        if (version > StudyLogVersion)
            return Prepared::Newer;
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) ||
            !q.exec(QStringLiteral("PRAGMA synchronous=FULL")))
            return Prepared::Failed;
        if (version < 2 && HasTable(QStringLiteral("events")) &&
            !HasTable(QStringLiteral("texts")) && !FromFirstVersion())
            return Prepared::Failed;
        for (const char* statement : Schema) {
            if (!q.exec(QString::fromLatin1(statement)))
                return Prepared::Failed;
        }
        if (!q.exec(QStringLiteral("PRAGMA user_version = %1").arg(StudyLogVersion)) ||
            !q.exec(QStringLiteral("PRAGMA application_id = %1").arg(StudyLogApplicationId)))
            return Prepared::Failed;
        open = true;
        return Prepared::Ready;
    }

    bool HasTable(const QString& table)
    {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
        q.addBindValue(table);
        return q.exec() && q.next();
    }

    // A log of version 1 takes the schema of today in place, in one
    // transaction: a step that fails leaves it as it was, to be read again
    // as it is at the next start. Its events keep their ids and every value.
    bool FromFirstVersion()
    {
        QSqlDatabase d = db();
        if (!d.transaction())
            return false;
        bool done = true;
        {
            QSqlQuery q(d);
            auto run = [&](const char* statement) {
                done = done && q.exec(QString::fromLatin1(statement));
            };
            std::for_each(std::begin(FromVersion1), std::end(FromVersion1), run);
            std::for_each(std::begin(Schema), std::end(Schema), run);
            std::for_each(std::begin(FromVersion1Texts), std::end(FromVersion1Texts), run);
            done = done && HashTexts();
            std::for_each(std::begin(FromVersion1Copy), std::end(FromVersion1Copy), run);
            done = done && q.exec(QStringLiteral("PRAGMA user_version = %1").arg(StudyLogVersion));
        }
        if (done && d.commit()) {
            // The rows of version 1 leave their pages free: the file
            // shrinks to what the log holds now.
            QSqlQuery(d).exec(QStringLiteral("VACUUM"));
            return true;
        }
        d.rollback();
        return false;
    }

    // Every text's hash, for texts put in by SQL alone.
    bool HashTexts()
    {
        std::vector<std::pair<qint64, qint64>> hashes;
        QSqlQuery q(db());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT id, text FROM texts")))
            return false;
        while (q.next())
            hashes.push_back({q.value(0).toLongLong(), TextHash(q.value(1).toString())});
        q.finish();
        if (!q.prepare(QStringLiteral("UPDATE texts SET hash = ? WHERE id = ?")))
            return false;
        for (const auto& [id, hash] : hashes) {
            q.bindValue(0, hash);
            q.bindValue(1, id);
            if (!q.exec())
                return false;
        }
        return true;
    }

    void Close()
    {
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
        fileIds.clear();
        textIds.clear();
        open = false;
    }

    StudyLog& owner;
    QString path;
    QString name = QUuid::createUuid().toString();
    QString aside;             // where a damaged log was moved
    bool asideForeign = false; // and it was another program's file
    bool open = false;         // ready for rows
    bool tried = false;        // Open ran
    bool failing = false;      // the last rows could not be written
    bool retrying = false;     // a new try is due
    bool retriable = false;    // not opened, for a reason that may pass
    bool saidNotOpened = false;
    QHash<QString, qint64> fileIds; // the files' ids, as looked up or made
    QHash<QString, qint64> textIds; // the texts' ids, as looked up or made (some)
};

StudyLog::StudyLog(const QString& logPath, QObject* parent) : QObject(parent), path(logPath)
{
    qRegisterMetaType<LogRecall>();
    writer = new StudyLogWriter(*this, path);
    writer->moveToThread(&thread);
    connect(&thread, &QThread::finished, writer, &QObject::deleteLater);
    thread.setObjectName(QStringLiteral("study log"));
}

StudyLog::~StudyLog()
{
    Flush();
    if (!thread.isRunning()) {
        delete writer;
        return;
    }
    thread.quit();
    thread.wait();
}

void StudyLog::Open()
{
    if (opened)
        return;
    opened = true;
    thread.start();
    QMetaObject::invokeMethod(
        writer, [w = writer] { w->Open(); }, Qt::QueuedConnection);
}

void StudyLog::Append(const LogEvent& event)
{
    bool first = false;
    {
        QMutexLocker lock(&pendingLock);
        first = pending.empty();
        pending.push_back(event);
    }
    // One wake-up for the rows that come together.
    if (first)
        QMetaObject::invokeMethod(
            writer, [w = writer] { w->Drain(); }, Qt::QueuedConnection);
}

std::vector<LogEvent> StudyLog::TakePending()
{
    QMutexLocker lock(&pendingLock);
    return std::exchange(pending, {});
}

void StudyLog::PutBack(std::vector<LogEvent> rows)
{
    QMutexLocker lock(&pendingLock);
    // Before any queued since: the rows stay in the order they came.
    rows.insert(rows.end(), std::make_move_iterator(pending.begin()),
                std::make_move_iterator(pending.end()));
    pending = std::move(rows);
}

void StudyLog::Recall(const QString& file, int lines, qint64 total)
{
    QMetaObject::invokeMethod(
        writer, [w = writer, file, lines, total] { w->Recall(file, lines, total); },
        Qt::QueuedConnection);
}

void StudyLog::Scan(const QString& file, std::function<void(const LogEvent&)> each,
                    std::function<void(qint64 id, const QString& text)> texts, QObject* context,
                    std::function<void()> done, ScanCheckpoint checkpoint)
{
    QMetaObject::invokeMethod(
        writer,
        [this, w = writer, file, each = std::move(each), texts = std::move(texts),
         context = QPointer<QObject>(context), done = std::move(done),
         checkpoint = std::move(checkpoint)] {
            w->Scan(file, each, texts, checkpoint);
            // Back on this object's thread, where context may have gone meanwhile.
            QMetaObject::invokeMethod(
                this,
                [context, done] {
                    if (context)
                        done();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void StudyLog::AnswersPerDay(int fromDay, int dayStartHour, QObject* context,
                             std::function<void(std::vector<std::pair<int, int>>)> done)
{
    QMetaObject::invokeMethod(
        writer,
        [this, w = writer, fromDay, dayStartHour, context = QPointer<QObject>(context),
         done = std::move(done)] {
            QMetaObject::invokeMethod(
                this,
                [context, done, days = w->AnswersPerDay(fromDay, dayStartHour)] {
                    if (context)
                        done(days);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void StudyLog::Flush()
{
    QMetaObject::invokeMethod(
        writer, [w = writer] { w->Drain(); }, Qt::BlockingQueuedConnection);
}
