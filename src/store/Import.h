#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class QIODevice;

// Material a learner already has, read as a table of fields: sentence-pair
// downloads (English TAB Japanese, or id TAB English TAB id TAB Japanese), a
// card program's plain-text export (with its #separator:, #html:, #columns:
// and other #key:value header lines), and CSV (RFC 4180 quoting). Shift_JIS
// or UTF-8, with or without a BOM.

// No sentence is this long: a field past it is kept only this far (and one
// character more, which tells that it was cut), so one huge line never fills
// memory, and its row is left out.
inline constexpr int MaxImportField = 2000;
// The columns a learner chooses between; a wider file shows only these.
inline constexpr int MaxImportColumns = 50;
// The bytes a reading decodes at a time; any cut will do, a character cut in
// two waits for the next piece.
inline constexpr qsizetype ImportPieceBytes = qsizetype(1) << 20;
// The rows the columns are guessed from.
inline constexpr int ImportGuessRows = 500;

// How a file's fields are laid out, found from its bytes before the rows are
// read, so a second reading splits them the same way.
struct ImportFormat
{
    bool utf8 = true;        // else Shift_JIS (windows-31j)
    qsizetype bodyByte = 0;  // where the rows start: after a BOM and header lines
    qint64 firstLine = 1;    // the line of the file the rows start on
    QChar separator = u'\t'; // what splits the fields
    bool quoted = true;      // CSV quoting; a plain TAB download has none
    bool html = false;       // the fields are HTML, read as plain text
    QStringList names;       // column names from a #columns: header, if any
    // Quotes that opened a field and never closed it properly (line, column
    // from 0): read as a character of the text, so the rows after them stay
    // rows. Found by the first reading.
    QList<std::pair<qint64, qint64>> literalQuotes;
};

// The lines (from 1) whose quotes a reading took as text: a quote left open.
QList<qint64> UnclosedQuoteLines(const ImportFormat& format);
ImportFormat FindImportFormat(QByteArrayView bytes);

struct ImportTable
{
    QList<QStringList> rows;
    int columns = 0;              // the most fields any row has
    QChar separator = u'\t';      // what split the fields
    bool html = false;            // the fields were HTML, now plain text
    QStringList names;            // column names from a #columns: header, if any
    QList<qint64> unclosedQuotes; // the lines of quotes that never closed
};
ImportTable ReadImport(const QByteArray& bytes);

// Reads the rows of bytes (a whole file) with format, handing each to row (its
// fields cut at MaxImportField + 1, HTML left as it is). A quote found
// unclosed is added to format.literalQuotes and the reading begins again,
// after restart is called. goOn is asked after each piece with the bytes read
// so far; false stops the reading (returns false).
bool ScanImport(QByteArrayView bytes, ImportFormat& format,
                const std::function<void(QStringList&)>& row, const std::function<void()>& restart,
                const std::function<bool(qint64)>& goOn);

// A card export's HTML field as plain text: tags dropped, breaks as spaces,
// entities read.
QString StripHtml(const QString& html);

// The column that is mostly ASCII letters (English) and the one that is mostly
// Japanese, among the first MaxImportColumns; -1 where none is.
int GuessEnglishColumn(const ImportTable& table);
int GuessJapaneseColumn(const ImportTable& table, int englishColumn);

// Why a row is not made a question.
enum class RowRefusal
{
    None,
    Empty,       // its English or Japanese is empty
    Break,       // holds a TAB or a line break
    Control,     // holds another control character
    Undecodable, // holds a byte that is no character of the file's encoding
    TooLong,     // a field past MaxImportField
};
inline constexpr int RowRefusals = 6;
// The sides as they are written (trimmed, HTML read); rawLength the longer
// field as read.
RowRefusal JudgeImportRow(const QString& english, const QString& japanese, qsizetype rawLength);

// The question file the table makes: "English TAB Japanese" lines in UTF-8,
// each ended by CR LF. Rows refused are left out and counted by reason.
struct ImportedQuestions
{
    QByteArray bytes;
    int lines = 0;
    int dropped = 0;
    std::array<int, RowRefusals> refused{}; // by RowRefusal
    QList<qint64> unclosedQuotes;           // the lines of quotes that never closed
    int duplicates = 0;                     // pairs left out as the same as one before
    int tooShort = 0;                       // sentences left out for fewer words than asked
};

// What the import leaves out, and the order it writes the questions in.
struct ImportShape
{
    bool dropDuplicates = false;
    int minWords = 0; // sentences of fewer words are left out (0: none)
    // Easiest first: by the rarest word of each sentence among the words of
    // the whole material (a sentence whose rarest word is common comes
    // first), then the shorter first. Otherwise the file's order.
    bool byDifficulty = false;
};
// Leaves out of rows (English, Japanese) what shape leaves out, and orders
// the rest; duplicates and tooShort count what went.
struct LeftOut
{
    int duplicates = 0;
    int tooShort = 0;
};
LeftOut ShapeRows(std::vector<std::pair<QString, QString>>& rows, const ImportShape& shape);
// The same on a question file made (lines of English TAB Japanese CR LF).
void ShapeQuestionFile(ImportedQuestions& questions, const ImportShape& shape);
ImportedQuestions BuildQuestionFile(const ImportTable& table, int englishColumn,
                                    int japaneseColumn);
// The same from a file read again piece by piece, as format splits it: only
// the question file is held. goOn as for ScanImport; false when stopped or
// the file could not be read.
bool BuildQuestionFile(QIODevice& file, const ImportFormat& format, int englishColumn,
                       int japaneseColumn, ImportedQuestions& out,
                       const std::function<bool(qint64)>& goOn);

// The parts a question file of more lines than limit is written as: each at
// most limit lines, in order, each line ended by CR LF as it came.
std::vector<QByteArray> SplitQuestionLines(const QByteArray& bytes, int limit);
// Where the parts of path go: name-1.txt, name-2.txt, … beside it (or in
// folder when given), skipping any name that is taken.
QStringList PartNames(const QString& path, int parts, const QString& folder = QString());
