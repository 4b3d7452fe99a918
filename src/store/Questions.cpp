#include "store/Questions.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A character no sentence holds: a control character other than TAB, or one
// that stands for bytes that decoded to nothing.
bool Garbled(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t') || u == 0x7F || u == 0xFFFD;
}

// How many characters of line are Garbled, eight at a step where the
// processor can: the check goes over every character of a file before its
// first question is shown.
qsizetype CountGarbled(QStringView line)
{
    const char16_t* p = line.utf16();
    const char16_t* const end = p + line.size();
    qsizetype n = 0;
#if defined(__SSE2__)
    const __m128i lastControl = _mm_set1_epi16(0x1F);
    const __m128i tab = _mm_set1_epi16(u'\t');
    const __m128i del = _mm_set1_epi16(0x7F);
    const __m128i substitute = _mm_set1_epi16(static_cast<short>(0xFFFD));
    const __m128i zero = _mm_setzero_si128();
    for (; end - p >= 8; p += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // At most 0x1F, unsigned: nothing is left once 0x1F is taken off.
        const __m128i control = _mm_andnot_si128(
            _mm_cmpeq_epi16(v, tab), _mm_cmpeq_epi16(_mm_subs_epu16(v, lastControl), zero));
        const __m128i bad = _mm_or_si128(
            control, _mm_or_si128(_mm_cmpeq_epi16(v, del), _mm_cmpeq_epi16(v, substitute)));
        // Two mask bits for each character found. They are rare, and a count
        // of bits is a call where the processor's own instruction is not assumed.
        if (const int found = _mm_movemask_epi8(bad))
            n += __builtin_popcount(static_cast<unsigned>(found)) / 2;
    }
#endif
    for (; p < end; ++p)
        n += Garbled(QChar(*p)) ? 1 : 0;
    return n;
}

} // namespace

QuestionFileCheck CheckQuestionLines(const TextLines& lines, int count)
{
    if (count > MaxQuestionLines)
        return QuestionFileCheck::TooManyLines;
    qsizetype characters = 0;
    qsizetype garbled = 0;
    for (int i = 1; i <= count && i < lines.size(); ++i) {
        const QStringView line = lines[i];
        if (line.size() > MaxLineLength)
            return QuestionFileCheck::LineTooLong;
        characters += line.size();
        garbled += CountGarbled(line);
    }
    // A few bad bytes in a text file are substitutes in a line or two; a file
    // where they are many (an image, an archive, random bytes) is no text.
    if (garbled > 8 && garbled * 10 > characters)
        return QuestionFileCheck::NotText;
    return QuestionFileCheck::Ok;
}

void BuildQuestionRecords(const TextLines& lines, int count, QuestionList& table)
{
    table.assign(static_cast<size_t>(count < 0 ? 1 : count + 1), QuestionRecord{});
    int next = 1;
    for (int i = 1; i <= count; ++i) {
        QuestionRecord& r = table[static_cast<size_t>(i)];
        r.Text = lines[i];
        r.Length = static_cast<int>(r.Text.size());
        r.LineNo = i;
        r.Number = r.Length < 1 ? 0 : next++;
    }
}

QuestionFile QuestionFile::Build(TextLines lines)
{
    QuestionFile f;
    f.state = QuestionFileState::Loaded;
    f.lines = std::move(lines);
    BuildQuestionRecords(f.lines, f.lines.Count(), f.records);
    return f;
}

QuestionFile QuestionFile::Gone()
{
    QuestionFile f;
    f.state = QuestionFileState::Missing;
    f.records.clear();
    return f;
}

int CountQuestions(const QuestionList& table, int count)
{
    int n = 0;
    for (int i = 1; i <= count && i < static_cast<int>(table.size()); ++i) {
        if (table[static_cast<size_t>(i)].Length > 0)
            ++n;
    }
    return n;
}

std::int32_t SumQuestionLengths(const QuestionList& table, int count)
{
    std::int32_t sum = 0;
    for (int i = 1; i <= count && i < static_cast<int>(table.size()); ++i) {
        const int len = table[static_cast<size_t>(i)].Length;
        if (len > 0)
            sum += len;
    }
    return sum;
}

QString EnglishPart(QStringView text)
{
    const qsizetype t = text.indexOf(u'\t');
    return (t < 0 ? text : text.left(t)).toString();
}

QString JapanesePart(QStringView text)
{
    const qsizetype t = text.indexOf(u'\t');
    return (t < 0 ? text : text.sliced(t + 1)).toString();
}

bool HasTab(QStringView text)
{
    return text.contains(u'\t');
}
