#pragma once

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTime>

// fixtures/study-v1.sqlite: a study log written by the first version of its
// schema (each event holding its text), for q.txt of FixtureQuestions, over
// the 41 days from 2026-03-02, each event at noon UTC on its day:
//  - word-button answers (one wrong taken back by an undo), a give-up, cards
//    of both directions, seeds in both, a mix, saves, a clear and a 保存しない;
//  - line 4 edited on day 3 ("Good night." before, "Good morning." after),
//    so the log holds a text the file no longer has;
//  - lines 2 and 3 of the same text, answered under both lines;
//  - one answer to another file (/elsewhere/other.txt) of line 1's text.
inline const QStringList FixtureQuestions{"I am here.\tここにいます。",
                                          "Let me do it.\tやらせて。",
                                          "Let me do it.\tやらせて。",
                                          "Good morning.\tおはよう。",
                                          "What time is it now?\t今何時ですか。",
                                          "Excuse me a minute.\tちょっと失礼。",
                                          "See you tomorrow.\tまた明日。",
                                          "Thank you very much.\tどうもありがとう。"};

// The noon of the fixture's first day.
inline qint64 FixtureDay0Ms()
{
    return QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
}

// The fixture copied to logPath, its question file named questionFile.
inline bool CopyFixtureLog(const QString& logPath, const QString& questionFile)
{
    QFile::remove(logPath);
    if (!QFile::copy(QStringLiteral(QUILLMERE_FIXTURES "/study-v1.sqlite"), logPath) ||
        !QFile::setPermissions(logPath, QFile::ReadOwner | QFile::WriteOwner))
        return false;
    bool named = false;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fixture");
        d.setDatabaseName(logPath);
        if (d.open()) {
            QSqlQuery q(d);
            q.prepare(QStringLiteral("UPDATE files SET path = ? WHERE path LIKE '%/q.txt'"));
            q.addBindValue(questionFile);
            named = q.exec() && q.numRowsAffected() == 1;
        }
    }
    QSqlDatabase::removeDatabase("fixture");
    return named;
}
