#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// Material a learner already has, read as a table of fields: sentence-pair
// downloads (English TAB Japanese, or id TAB English TAB id TAB Japanese), a
// card program's plain-text export (with its #separator:, #html:, #columns:
// and other #key:value header lines), and CSV (RFC 4180 quoting). Shift_JIS
// or UTF-8, with or without a BOM.
struct ImportTable
{
    QList<QStringList> rows;
    int columns = 0;         // the most fields any row has
    QChar separator = u'\t'; // what split the fields
    bool html = false;       // the fields were HTML, now plain text
    QStringList names;       // column names from a #columns: header, if any
};
ImportTable ReadImport(const QByteArray& bytes);

// The column that is mostly ASCII letters (English) and the one that is mostly
// Japanese; -1 where none is.
int GuessEnglishColumn(const ImportTable& table);
int GuessJapaneseColumn(const ImportTable& table, int englishColumn);

// The question file the table makes: "English TAB Japanese" lines in UTF-8,
// each ended by CR LF. A row whose English or Japanese is empty, or holds a
// TAB or a line break, is left out and counted.
struct ImportedQuestions
{
    QByteArray bytes;
    int lines = 0;
    int dropped = 0;
};
ImportedQuestions BuildQuestionFile(const ImportTable& table, int englishColumn,
                                    int japaneseColumn);

// The parts a question file of more lines than limit is written as: each at
// most limit lines, in order, each line ended by CR LF as it came.
std::vector<QByteArray> SplitQuestionLines(const QByteArray& bytes, int limit);
// Where the parts of path go: name-1.txt, name-2.txt, … beside it (or in
// folder when given), skipping any name that is taken.
QStringList PartNames(const QString& path, int parts, const QString& folder = QString());
