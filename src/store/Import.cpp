#include "store/Import.h"

#include "store/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Lines of text, ended by CR LF, LF or a lone CR; quoted fields may hold line
// ends, so the CSV reader works on the text itself.
QStringList PlainLines(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    QStringList lines = t.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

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

// RFC 4180: a field that starts with a quote runs to the quote that ends it,
// "" standing for one quote, separators and line ends inside it kept.
QList<QStringList> SplitQuoted(const QString& body, QChar separator)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false, wasQuoted = false, any = false;
    const qsizetype n = body.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = body[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && body[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = any = true;
        } else if (c == separator) {
            row << field;
            field.clear();
            wasQuoted = false;
            any = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && body[i + 1] == u'\n')
                ++i;
            if (any || !field.isEmpty())
                rows << (row << field);
            row.clear();
            field.clear();
            wasQuoted = any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.isEmpty())
        rows << (row << field);
    return rows;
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
    const int rows = std::min<int>(static_cast<int>(table.rows.size()), 500);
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

} // namespace

ImportTable ReadImport(const QByteArray& bytes)
{
    ImportTable table;
    const QString text = DecodeText(bytes);
    // Header lines of a card program's export come first, one #key:value each.
    qsizetype bodyStart = 0;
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
            table.separator = SeparatorNamed(value);
            named = true;
        } else if (key == QLatin1String("html")) {
            table.html = value.trimmed().toLower() == QLatin1String("true");
        } else if (key == QLatin1String("columns")) {
            table.names = value.trimmed().split(u'\t');
        }
        bodyStart = end + 1;
    }
    const QString body = text.mid(bodyStart);
    if (!named)
        table.separator = GuessSeparator(body);
    // A plain TAB download is never quoted: a sentence may start with a quote.
    if (table.separator == u'\t' && !named && bodyStart == 0) {
        for (const QString& line : PlainLines(body)) {
            if (!line.isEmpty())
                table.rows << line.split(u'\t');
        }
    } else {
        table.rows = SplitQuoted(body, table.separator);
    }
    if (table.names.size() > 1 && table.separator != u'\t')
        table.names = table.names.first().split(table.separator);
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
    for (int c = 0; c < table.columns; ++c) {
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
    for (int c = 0; c < table.columns; ++c) {
        const ColumnScore score = Scores(table, c);
        if (c != englishColumn && score.japanese > 0.3 && score.letters > most) {
            best = c;
            most = score.letters;
        }
    }
    return best;
}

ImportedQuestions BuildQuestionFile(const ImportTable& table, int englishColumn, int japaneseColumn)
{
    ImportedQuestions out;
    auto bad = [](const QString& s) {
        return s.isEmpty() || s.contains(u'\t') || s.contains(u'\n') || s.contains(u'\r');
    };
    QString text;
    for (const QStringList& row : table.rows) {
        const QString english = row.value(englishColumn).trimmed();
        const QString japanese = row.value(japaneseColumn).trimmed();
        if (bad(english) || bad(japanese)) {
            ++out.dropped;
            continue;
        }
        text += english;
        text += u'\t';
        text += japanese;
        text += QStringLiteral("\r\n");
        ++out.lines;
    }
    out.bytes = text.toUtf8();
    return out;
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
