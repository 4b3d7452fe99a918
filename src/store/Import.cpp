#include "store/Import.h"

#include "store/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

QChar SeparatorNamed(const QString& name)
{
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("tab") || n == QLatin1String("\t"))
        return u'\t';
    if (n == QLatin1String("comma") || n == QLatin1String(","))
        return u',';
    if (n == QLatin1String("semicolon") || n == QLatin1String(";"))
        return u';';
    if (n == QLatin1String("pipe") || n == QLatin1String("|"))
        return u'|';
    if (n == QLatin1String("space") || n == QLatin1String(" "))
        return u' ';
    if (n == QLatin1String("colon") || n == QLatin1String(":"))
        return u':';
    return n.size() == 1 ? n[0] : QChar(u'\t');
}

// The separator of a file that does not name one: TAB when its lines have
// one, else the commoner of comma and semicolon outside quotes.
QChar GuessSeparator(const QString& body)
{
    int tabs = 0, commas = 0, semicolons = 0;
    bool quoted = false;
    const qsizetype end = std::min<qsizetype>(body.size(), 64 * 1024);
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = body[i];
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'\t')
            ++tabs;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u';')
            ++semicolons;
    }
    if (tabs > 0)
        return u'\t';
    return semicolons > commas ? QChar(u';') : QChar(u',');
}

bool IsJapanese(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) ||
           (u >= 0xFF00 && u <= 0xFFEF) || (u >= 0x3000 && u <= 0x303F);
}

// How English and how Japanese a column reads over the first rows: the share
// of its letters that are ASCII letters, and that are Japanese, and how many
// letters it has (a column of short tags loses to one of sentences).
struct ColumnScore
{
    double english = 0;
    double japanese = 0;
    qint64 letters = 0;
};
ColumnScore Scores(const ImportTable& table, int column)
{
    qint64 ascii = 0, japanese = 0, all = 0;
    const int rows = std::min<int>(static_cast<int>(table.rows.size()), ImportGuessRows);
    for (int r = 0; r < rows; ++r) {
        const QStringList& row = table.rows[r];
        if (column >= row.size())
            continue;
        for (const QChar c : row[column]) {
            if (c.isSpace() || c.isPunct() || c.isDigit())
                continue;
            ++all;
            if (c.unicode() < 0x80 && c.isLetter())
                ++ascii;
            else if (IsJapanese(c))
                ++japanese;
        }
    }
    if (all == 0)
        return {};
    return {double(ascii) / double(all), double(japanese) / double(all), all};
}

// Quotes found unclosed that a reading begins again for; past them the rest
// is read as it comes.
constexpr int MaxRecoveries = 20;

QStringDecoder DecoderFor(bool utf8)
{
    return utf8 ? QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)
                : QStringDecoder("windows-31j");
}

// Decodes pieces of one file in order into one reused buffer.
class PieceDecoder
{
public:
    explicit PieceDecoder(bool utf8) : decoder(DecoderFor(utf8)) {}
    QStringView operator()(QByteArrayView piece)
    {
        // At most one character a byte, and a substitute for a cut one.
        room.resize(std::size_t(piece.size()) + 2);
        QChar* const start = room.data();
        const QChar* const end = decoder.appendToBuffer(start, piece);
        return QStringView(start, end - start);
    }
    // The end of the file: a line end brings out a character cut off there
    // as a substitute; it also ends the last row.
    QStringView Finish() { return (*this)("\n"); }

private:
    QStringDecoder decoder;
    std::vector<QChar> room;
};

// Splits decoded text, fed in pieces cut anywhere, into rows of fields. Line
// ends are CR LF, LF or a lone CR; with quoting, a field that starts with a
// quote runs to the quote that ends it ("" standing for one), separators and
// line ends inside it kept. A field is kept only to MaxImportField + 1
// characters.
class FieldSplitter
{
public:
    // recover: stop at a quote that never closes properly (bad), so the
    // reading can begin again with it taken as text.
    FieldSplitter(const ImportFormat& format, bool stopAtBadQuote,
                  std::function<void(QStringList&)> each)
        : f(format), recover(stopAtBadQuote), row(std::move(each)), line(format.firstLine)
    {}

    void Feed(QStringView t)
    {
        const qsizetype n = t.size();
        qsizetype i = 0;
        if (n == 0)
            return;
        if (std::exchange(pendingCR, false) && t[0] == u'\n')
            i = 1;
        if (std::exchange(quotedCR, false) && t[0] != u'\n')
            LineEnd();
        if (std::exchange(pendingQuote, false)) {
            if (t[0] == u'"') {
                Add(u'"');
                ++column;
                i = 1;
            } else {
                Close();
            }
        }
        const QChar sep = f.separator;
        while (i < n && !bad) {
            const QChar c = t[i];
            if (inQuote) {
                if (c == u'"') {
                    ++column;
                    if (i + 1 == n) {
                        pendingQuote = true;
                        return;
                    }
                    if (t[i + 1] == u'"') {
                        Add(u'"');
                        ++column;
                        i += 2;
                    } else {
                        ++i;
                        Close();
                    }
                    continue;
                }
                if (c == u'\r' || c == u'\n') {
                    Add(c);
                    ++i;
                    if (c == u'\n')
                        LineEnd();
                    else if (i == n)
                        quotedCR = true;
                    else if (t[i] != u'\n')
                        LineEnd();
                    continue;
                }
                qsizetype j = i + 1;
                while (j < n && t[j] != u'"' && t[j] != u'\r' && t[j] != u'\n')
                    ++j;
                AddSpan(t.sliced(i, j - i));
                column += j - i;
                i = j;
                continue;
            }
            if (std::exchange(closed, false) && recover && quoteLine != line && c != sep &&
                c != u'\r' && c != u'\n') {
                // Text after a quote that closed on a later line: the quote
                // that opened it was never meant to.
                bad = std::pair{quoteLine, quoteColumn};
                return;
            }
            if (c == u'"' && f.quoted && field.isEmpty() && !wasQuoted && !Literal()) {
                inQuote = wasQuoted = any = true;
                quoteLine = line;
                quoteColumn = column;
                ++column;
                ++i;
                continue;
            }
            if (c == sep) {
                EndField();
                wasQuoted = false;
                any = true;
                ++column;
                ++i;
                continue;
            }
            if (c == u'\r' || c == u'\n') {
                if (any || !field.isEmpty())
                    EndRow();
                fields.clear();
                field.clear();
                wasQuoted = any = false;
                ++i;
                if (c == u'\r') {
                    if (i == n)
                        pendingCR = true;
                    else if (t[i] == u'\n')
                        ++i;
                }
                LineEnd();
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && t[j] != sep && t[j] != u'\r' && t[j] != u'\n')
                ++j;
            AddSpan(t.sliced(i, j - i));
            any = true;
            column += j - i;
            i = j;
        }
    }

    void End()
    {
        if (std::exchange(pendingQuote, false))
            Close();
        if (inQuote && recover) {
            bad = std::pair{quoteLine, quoteColumn};
            return;
        }
        if (any || !field.isEmpty())
            EndRow();
    }

    // Where the quote is that never closed, when the splitter stopped at one.
    const std::optional<std::pair<qint64, qint64>>& Bad() const { return bad; }

private:
    void Add(QChar c)
    {
        if (field.size() <= MaxImportField)
            field.append(c);
    }
    void AddSpan(QStringView s)
    {
        const qsizetype room = MaxImportField + 1 - field.size();
        if (room > 0)
            field.append(s.first(std::min(room, s.size())));
    }
    void EndField()
    {
        fields.append(std::move(field));
        field = QString();
    }
    void EndRow()
    {
        EndField();
        row(fields);
        fields.clear();
    }
    void Close()
    {
        inQuote = false;
        closed = true;
    }
    void LineEnd()
    {
        ++line;
        column = 0;
    }
    bool Literal() const
    {
        return std::find(f.literalQuotes.cbegin(), f.literalQuotes.cend(),
                         std::pair{line, column}) != f.literalQuotes.cend();
    }

    const ImportFormat& f;
    const bool recover;
    const std::function<void(QStringList&)> row;
    QStringList fields;
    QString field;
    bool inQuote = false;
    bool wasQuoted = false;    // this field was quoted
    bool any = false;          // this row has begun
    bool closed = false;       // a quote just closed
    bool pendingCR = false;    // a CR ended the last piece: an LF next is part of it
    bool quotedCR = false;     // the same inside quotes
    bool pendingQuote = false; // a quote inside quotes ended the last piece
    qint64 line = 1;
    qint64 column = 0;
    qint64 quoteLine = 0;
    qint64 quoteColumn = 0;
    std::optional<std::pair<qint64, qint64>> bad;
};

// The line numbers of the quotes a reading took as text.
QList<qint64> UnclosedLines(const ImportFormat& format)
{
    QList<qint64> lines;
    for (const auto& [line, column] : format.literalQuotes)
        lines << line;
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

bool IsControl(char16_t u)
{
    return (u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || (u >= 0x7F && u <= 0x9F);
}

// Appends one question line to out.
void AddQuestion(const QStringList& fields, int englishColumn, int japaneseColumn, bool html,
                 ImportedQuestions& out)
{
    const QString rawEnglish = fields.value(englishColumn);
    const QString rawJapanese = fields.value(japaneseColumn);
    const QString english = (html ? StripHtml(rawEnglish) : rawEnglish).trimmed();
    const QString japanese = (html ? StripHtml(rawJapanese) : rawJapanese).trimmed();
    const RowRefusal why =
        JudgeImportRow(english, japanese, std::max(rawEnglish.size(), rawJapanese.size()));
    if (why != RowRefusal::None) {
        ++out.dropped;
        ++out.refused[std::size_t(why)];
        return;
    }
    out.bytes += english.toUtf8();
    out.bytes += '\t';
    out.bytes += japanese.toUtf8();
    out.bytes += "\r\n";
    ++out.lines;
}

} // namespace

QList<qint64> UnclosedQuoteLines(const ImportFormat& format)
{
    return UnclosedLines(format);
}

QString StripHtml(const QString& html)
{
    static const QRegularExpression breaks(QStringLiteral("<br\\s*/?>|</?(div|p)\\b[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression numeric(QStringLiteral("&#(x[0-9a-fA-F]+|[0-9]+);"));
    QString t = html;
    t.replace(breaks, QStringLiteral(" "));
    t.remove(tags);
    // Numeric references, then the named ones; &amp; last, so "&amp;lt;" stays "&lt;".
    QString out;
    qsizetype at = 0;
    for (auto it = numeric.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(t).sliced(at, m.capturedStart() - at);
        const QString n = m.captured(1);
        bool ok = false;
        const uint code = n.startsWith(u'x') ? n.mid(1).toUInt(&ok, 16) : n.toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF)
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        at = m.capturedEnd();
    }
    out += QStringView(t).sliced(at);
    const std::pair<const char*, const char*> named[] = {
        {"&nbsp;", " "}, {"&lt;", "<"},   {"&gt;", ">"}, {"&quot;", "\""},
        {"&#39;", "'"},  {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, text] : named)
        out.replace(QLatin1String(entity), QLatin1String(text));
    return out.simplified();
}

ImportFormat FindImportFormat(QByteArrayView bytes)
{
    ImportFormat format;
    format.utf8 = ReadsAsUtf8(bytes);
    const qsizetype bom = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // The header lines and the separator show in the first part of the file.
    qsizetype headEnd = std::min(bytes.size(), bom + 64 * 1024);
    const qsizetype lf = bytes.indexOf('\n', headEnd);
    headEnd = lf >= 0 && lf - headEnd < 64 * 1024 ? lf + 1 : headEnd;
    QStringDecoder decoder = DecoderFor(format.utf8);
    const QString text = decoder(bytes.sliced(bom, headEnd - bom));
    // Header lines of a card program's export come first, one #key:value each.
    qsizetype bodyStart = 0;
    qsizetype bodyByte = bom;
    int headers = 0;
    bool named = false;
    while (bodyStart < text.size() && text[bodyStart] == u'#') {
        qsizetype end = text.indexOf(u'\n', bodyStart);
        if (end < 0)
            end = text.size();
        const QString line = text.mid(bodyStart, end - bodyStart).trimmed();
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            break;
        const QString key = line.mid(1, colon - 1).trimmed().toLower();
        const QString value = line.mid(colon + 1);
        if (key == QLatin1String("separator")) {
            format.separator = SeparatorNamed(value);
            named = true;
        } else if (key == QLatin1String("html")) {
            format.html = value.trimmed().toLower() == QLatin1String("true");
        } else if (key == QLatin1String("columns")) {
            format.names = value.trimmed().split(u'\t');
        }
        bodyStart = end + 1;
        // The same line in the bytes: LF is never part of another character.
        const qsizetype byteEnd = bytes.indexOf('\n', bodyByte);
        bodyByte = byteEnd < 0 ? bytes.size() : byteEnd + 1;
        ++headers;
    }
    format.bodyByte = bodyByte;
    format.firstLine = headers + 1;
    if (!named)
        format.separator = GuessSeparator(text.mid(bodyStart));
    // A plain TAB download is never quoted: a sentence may start with a quote.
    format.quoted = !(format.separator == u'\t' && !named && headers == 0);
    if (format.names.size() > 1 && format.separator != u'\t')
        format.names = format.names.first().split(format.separator);
    return format;
}

bool ScanImport(QByteArrayView bytes, ImportFormat& format,
                const std::function<void(QStringList&)>& row, const std::function<void()>& restart,
                const std::function<bool(qint64)>& goOn)
{
    for (int attempt = 0;; ++attempt) {
        FieldSplitter split(format, attempt < MaxRecoveries, row);
        PieceDecoder decode(format.utf8);
        for (qsizetype at = format.bodyByte; at < bytes.size() && !split.Bad();) {
            const qsizetype n = std::min(ImportPieceBytes, bytes.size() - at);
            split.Feed(decode(bytes.sliced(at, n)));
            at += n;
            if (!goOn(at))
                return false;
        }
        if (!split.Bad()) {
            split.Feed(decode.Finish());
            split.End();
        }
        if (!split.Bad())
            return true;
        format.literalQuotes << *split.Bad();
        restart();
    }
}

ImportTable ReadImport(const QByteArray& bytes)
{
    ImportTable table;
    ImportFormat format = FindImportFormat(bytes);
    ScanImport(
        bytes, format, [&](QStringList& row) { table.rows << std::move(row); },
        [&] { table.rows.clear(); }, [](qint64) { return true; });
    table.separator = format.separator;
    table.html = format.html;
    table.names = format.names;
    table.unclosedQuotes = UnclosedLines(format);
    for (QStringList& row : table.rows) {
        if (table.html) {
            for (QString& field : row)
                field = StripHtml(field);
        }
        table.columns = std::max(table.columns, static_cast<int>(row.size()));
    }
    return table;
}

int GuessEnglishColumn(const ImportTable& table)
{
    // Of the columns that are mostly ASCII letters, the one with most text.
    int best = -1;
    qint64 most = 0;
    for (int c = 0; c < std::min(table.columns, MaxImportColumns); ++c) {
        const ColumnScore score = Scores(table, c);
        if (score.english > 0.5 && score.letters > most) {
            best = c;
            most = score.letters;
        }
    }
    return best;
}

int GuessJapaneseColumn(const ImportTable& table, int englishColumn)
{
    int best = -1;
    qint64 most = 0;
    for (int c = 0; c < std::min(table.columns, MaxImportColumns); ++c) {
        const ColumnScore score = Scores(table, c);
        if (c != englishColumn && score.japanese > 0.3 && score.letters > most) {
            best = c;
            most = score.letters;
        }
    }
    return best;
}

RowRefusal JudgeImportRow(const QString& english, const QString& japanese, qsizetype rawLength)
{
    if (rawLength > MaxImportField)
        return RowRefusal::TooLong;
    bool control = false, broken = false;
    for (const QString* side : {&english, &japanese}) {
        for (const QChar c : *side) {
            const char16_t u = c.unicode();
            // What a decoder makes of a byte that is no character.
            if (u == 0xFFFD || u == 0x1A)
                return RowRefusal::Undecodable;
            if (u == u'\t' || u == u'\r' || u == u'\n')
                broken = true;
            else if (IsControl(u))
                control = true;
        }
    }
    if (control)
        return RowRefusal::Control;
    if (broken)
        return RowRefusal::Break;
    if (english.isEmpty() || japanese.isEmpty())
        return RowRefusal::Empty;
    return RowRefusal::None;
}

ImportedQuestions BuildQuestionFile(const ImportTable& table, int englishColumn, int japaneseColumn)
{
    ImportedQuestions out;
    for (const QStringList& row : table.rows)
        AddQuestion(row, englishColumn, japaneseColumn, false, out);
    out.unclosedQuotes = table.unclosedQuotes;
    return out;
}

bool BuildQuestionFile(QIODevice& file, const ImportFormat& format, int englishColumn,
                       int japaneseColumn, ImportedQuestions& out,
                       const std::function<bool(qint64)>& goOn)
{
    out = ImportedQuestions();
    out.unclosedQuotes = UnclosedLines(format);
    const auto row = [&](QStringList& fields) {
        AddQuestion(fields, englishColumn, japaneseColumn, format.html, out);
    };
    FieldSplitter split(format, false, row);
    PieceDecoder decode(format.utf8);
    if (!file.seek(format.bodyByte))
        return false;
    // Room for about what the file holds, taken at once: grown step by step,
    // the old block and the new one would be held together at each step.
    // Pages not written are never made.
    out.bytes.reserve(file.size() + file.size() / 4);
    QByteArray piece(ImportPieceBytes, Qt::Uninitialized);
    qint64 at = format.bodyByte;
    for (;;) {
        const qint64 n = file.read(piece.data(), piece.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        split.Feed(decode(QByteArrayView(piece.constData(), n)));
        at += n;
        if (!goOn(at))
            return false;
    }
    split.Feed(decode.Finish());
    split.End();
    return true;
}

std::vector<QByteArray> SplitQuestionLines(const QByteArray& bytes, int limit)
{
    std::vector<QByteArray> parts;
    if (limit < 1)
        return parts;
    QByteArray part;
    int lines = 0;
    qsizetype at = 0;
    const qsizetype n = bytes.size();
    while (at < n) {
        // A line runs to its CR LF, LF or lone CR, which go with it.
        qsizetype end = at;
        while (end < n && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n')
            end += 2;
        else if (end < n)
            end += 1;
        part += bytes.mid(at, end - at);
        at = end;
        if (++lines == limit) {
            parts.push_back(std::move(part));
            part.clear();
            lines = 0;
        }
    }
    if (lines > 0)
        parts.push_back(std::move(part));
    return parts;
}

QStringList PartNames(const QString& path, int parts, const QString& folder)
{
    const QFileInfo info(path);
    const QDir where(folder.isEmpty() ? info.absolutePath() : folder);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QStringList names;
    for (int k = 1; names.size() < parts && k < parts + 100000; ++k) {
        const QString name = where.filePath(QStringLiteral("%1-%2%3").arg(base).arg(k).arg(suffix));
        if (!QFileInfo::exists(name))
            names << name;
    }
    return names;
}

namespace {

// A word as the count of words and the rarity of words take it: its letters
// and digits, in lower case.
QString WordKey(QStringView word)
{
    QString key;
    for (const QChar c : word) {
        if (c.isLetterOrNumber() || c == u'\'')
            key += c.toLower();
    }
    return key;
}

// The words of an English sentence, as the count of words goes.
int EnglishWordCount(QStringView english)
{
    int n = 0;
    for (const QStringView word : english.split(u' ', Qt::SkipEmptyParts))
        n += WordKey(word).isEmpty() ? 0 : 1;
    return n;
}

} // namespace

LeftOut ShapeRows(std::vector<std::pair<QString, QString>>& rows, const ImportShape& shape)
{
    LeftOut out;
    QSet<QString> seen;
    std::vector<std::pair<QString, QString>> kept;
    kept.reserve(rows.size());
    for (auto& row : rows) {
        if (shape.dropDuplicates) {
            const QString pair = row.first + u'\t' + row.second;
            if (seen.contains(pair)) {
                ++out.duplicates;
                continue;
            }
            seen.insert(pair);
        }
        if (shape.minWords > 0 && EnglishWordCount(row.first) < shape.minWords) {
            ++out.tooShort;
            continue;
        }
        kept.push_back(std::move(row));
    }
    if (shape.byDifficulty) {
        QHash<QString, int> frequency;
        for (const auto& row : kept) {
            for (const QStringView word : QStringView(row.first).split(u' ', Qt::SkipEmptyParts)) {
                if (const QString key = WordKey(word); !key.isEmpty())
                    ++frequency[key];
            }
        }
        std::vector<std::pair<int, size_t>> order; // rarest word's count, row
        order.reserve(kept.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            int rarest = std::numeric_limits<int>::max();
            for (const QStringView word :
                 QStringView(kept[i].first).split(u' ', Qt::SkipEmptyParts)) {
                if (const QString key = WordKey(word); !key.isEmpty())
                    rarest = std::min(rarest, frequency.value(key));
            }
            order.push_back({rarest, i});
        }
        std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
            if (a.first != b.first)
                return a.first > b.first;
            return kept[a.second].first.size() < kept[b.second].first.size();
        });
        std::vector<std::pair<QString, QString>> sorted;
        sorted.reserve(kept.size());
        for (const auto& [rarest, i] : order)
            sorted.push_back(std::move(kept[i]));
        kept = std::move(sorted);
    }
    rows = std::move(kept);
    return out;
}

void ShapeQuestionFile(ImportedQuestions& questions, const ImportShape& shape)
{
    if (!shape.dropDuplicates && shape.minWords <= 0 && !shape.byDifficulty)
        return;
    std::vector<std::pair<QString, QString>> rows;
    const QString text = QString::fromUtf8(questions.bytes);
    for (const QStringView line : QStringView(text).split(u"\r\n", Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        rows.push_back({line.left(tab).toString(), line.mid(tab + 1).toString()});
    }
    const LeftOut out = ShapeRows(rows, shape);
    QByteArray bytes;
    bytes.reserve(questions.bytes.size());
    for (const auto& [english, japanese] : rows)
        bytes += (english + u'\t' + japanese + QStringLiteral("\r\n")).toUtf8();
    questions.bytes = std::move(bytes);
    questions.duplicates = out.duplicates;
    questions.tooShort = out.tooShort;
    questions.lines = static_cast<int>(rows.size());
}
