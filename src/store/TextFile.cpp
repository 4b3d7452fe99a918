#include "store/TextFile.h"

#include "store/Utf8.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unicode/ucsdet.h>
#include <vector>

FileStamp StampOf(const QString& path)
{
    FileStamp s;
    s.known = true;
    struct stat st
    {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.regular = S_ISREG(st.st_mode);
    return s;
}

PartsRead ReadUtf8InParts(QFile& file, qint64 size, qint64 limit, BigArray<char16_t>& text)
{
    constexpr qsizetype Part = TextFilePart;
    const std::unique_ptr<char[]> room(new char[std::size_t(Part)]);
    char* const buffer = room.get();
    // Every character comes from at least one byte; the block is that of a
    // decode of the whole file (DecodeTextInto), which takes it over when
    // the bytes are not UTF-8. A file that grew while read grows the block.
    text.reserve(static_cast<std::size_t>(size) + 2);
    qint64 total = 0;
    qsizetype held = 0;
    bool started = false;
    for (;;) {
        const qint64 n = file.read(buffer + held, Part - held);
        if (n < 0)
            return PartsRead::Failed;
        total += n;
        if (total > limit)
            return PartsRead::TooLarge;
        held += qsizetype(n);
        const bool end = n == 0;
        if (!started) {
            if (held < 3 && !end)
                continue;
            // A BOM is dropped only at the very start of the file; one later
            // is a character of the text.
            started = true;
            if (QByteArrayView(buffer, held).startsWith("\xEF\xBB\xBF")) {
                held -= 3;
                std::memmove(buffer, buffer + 3, std::size_t(held));
            }
        }
        // The part ends before the last byte that begins a character: that
        // character may go on in the next part.
        qsizetype cut = held;
        if (!end) {
            qsizetype lead = held - 1;
            while (lead > 0 && (uchar(buffer[lead]) & 0xC0) == 0x80)
                --lead;
            if (lead > 0)
                cut = lead;
            else if (held < Part)
                continue;
        }
        if (text.size() + std::size_t(cut) > text.capacity())
            text.reserve(std::max(text.size() + std::size_t(cut), text.capacity() * 2));
        // A large file's characters go to fresh pages of its block.
        if (size > TextFilePart)
            PopulateBlockPart(text.data() + text.size(), std::size_t(cut) * sizeof(char16_t));
        const qsizetype decoded = DecodeUtf8(buffer, cut, text.data() + text.size());
        // A byte that breaks UTF-8 leaves the text to a decode of the bytes as
        // a whole, which also makes its substitute in a file with a BOM.
        if (decoded < 0)
            return PartsRead::NotUtf8;
        text.resize(text.size() + std::size_t(decoded));
        if (end)
            return PartsRead::Done;
        held -= cut;
        std::memmove(buffer, buffer + cut, std::size_t(held));
    }
}

ReadStatus ReadTextFile(const QString& path, TextLines& lines, int& count, FileStamp* stamp,
                        qint64 maxBytes)
{
    // Taken before the read: a change made while reading shows as a new stamp.
    const FileStamp now = StampOf(path);
    if (stamp)
        *stamp = now;
    // Every character comes from at least one byte and no more than three.
    const qint64 limit = maxBytes >= 0 ? maxBytes : qint64(TextLines::MaxCharacters) * 3;
    if (path.isEmpty() || now.size < 0) {
        count = -1;
        return ReadStatus::Missing;
    }
    if (!now.regular) {
        count = -1;
        return ReadStatus::Unreadable;
    }
    if (now.size > limit) {
        count = -1;
        return ReadStatus::TooLarge;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        count = -1;
        return file.exists() ? ReadStatus::Unreadable : ReadStatus::Missing;
    }
    try {
        BigArray<char16_t> text;
        const PartsRead parts = ReadUtf8InParts(file, now.size, limit, text);
        if (parts == PartsRead::NotUtf8) {
            // Not UTF-8 without a doubt: decided by the bytes as a whole. They
            // go before the lines are made, so they never all coexist. One byte
            // past the stamp's size tells a file that grew while read. The
            // text's block is already the size that decode asks for.
            file.seek(0);
            BigArray<char> bytes;
            bytes.reserve(static_cast<std::size_t>(now.size) + 1);
            qint64 got = 0;
            bool failed = false;
            bool tooLarge = false;
            for (;;) {
                const qint64 room = qint64(bytes.capacity()) - got;
                const qint64 n = room > 0 ? file.read(bytes.data() + got, room) : 0;
                if (n < 0)
                    failed = true;
                if (n <= 0)
                    break;
                got += n;
                if (got == qint64(bytes.capacity())) {
                    if (got > limit) {
                        tooLarge = true;
                        break;
                    }
                    bytes.reserve(bytes.capacity() * 2);
                }
            }
            file.close();
            if (failed || tooLarge) {
                count = -1;
                return tooLarge ? ReadStatus::TooLarge : ReadStatus::Unreadable;
            }
            bytes.resize(static_cast<std::size_t>(got));
            DecodeTextInto(QByteArrayView(bytes.data(), got), text);
        } else if (parts != PartsRead::Done) {
            count = -1;
            return parts == PartsRead::TooLarge ? ReadStatus::TooLarge : ReadStatus::Unreadable;
        }
        text.trim();
        if (text.size() > TextLines::MaxCharacters) {
            count = -1;
            return ReadStatus::TooLarge;
        }
        lines = TextLines(std::move(text));
    } catch (const std::bad_alloc&) {
        // More than memory holds: the file is there but cannot be read now.
        count = -1;
        return ReadStatus::Unreadable;
    }
    count = lines.Count();
    return ReadStatus::Ok;
}

ReadStatus ReadTextFile(const QString& path, QStringList& lines, int& count)
{
    TextLines read;
    const ReadStatus status = ReadTextFile(path, read, count);
    if (status == ReadStatus::Ok)
        lines = read.ToList();
    return status;
}

namespace {

// How sure the charset detector is that bytes are UTF-8 and that they are
// Shift_JIS, 0 to 100 each; 0 for an encoding it does not name.
struct Guess
{
    int utf8 = 0;
    int shiftJis = 0;
};

Guess DetectEncoding(QByteArrayView bytes)
{
    Guess guess;
    UErrorCode status = U_ZERO_ERROR;
    UCharsetDetector* detector = ucsdet_open(&status);
    if (U_FAILURE(status))
        return guess;
    // The detector's work grows with its input: a large file is shown as
    // pieces taken evenly from all of it, never its head alone, which may be
    // nothing but ASCII.
    constexpr qsizetype Piece = 16 * 1024;
    constexpr qsizetype Pieces = 16;
    QByteArray sample;
    QByteArrayView shown = bytes;
    if (bytes.size() > Piece * Pieces) {
        sample.reserve(Piece * Pieces);
        const qsizetype step = (bytes.size() - Piece) / (Pieces - 1);
        for (qsizetype k = 0; k < Pieces; ++k) {
            qsizetype from = k * step;
            // Each piece starts on a line, so no pair is cut in two.
            if (k > 0) {
                const qsizetype lf = bytes.indexOf('\n', from);
                if (lf < 0 || lf + 1 >= bytes.size())
                    break;
                from = lf + 1;
            }
            qsizetype to = std::min(bytes.size(), from + Piece);
            const qsizetype lf = bytes.lastIndexOf('\n', to - 1);
            if (lf > from)
                to = lf + 1;
            sample.append(bytes.sliced(from, to - from));
        }
        shown = sample;
    }
    ucsdet_setText(detector, shown.constData(), static_cast<int32_t>(shown.size()), &status);
    int32_t found = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector, &found, &status);
    for (int32_t i = 0; U_SUCCESS(status) && i < found; ++i) {
        UErrorCode matchStatus = U_ZERO_ERROR;
        const char* name = ucsdet_getName(matches[i], &matchStatus);
        const int confidence = ucsdet_getConfidence(matches[i], &matchStatus);
        if (U_FAILURE(matchStatus) || name == nullptr)
            continue;
        const QByteArrayView n(name);
        if (n == "UTF-8")
            guess.utf8 = std::max(guess.utf8, confidence);
        else if (n == "Shift_JIS")
            guess.shiftJis = std::max(guess.shiftJis, confidence);
    }
    ucsdet_close(detector);
    return guess;
}

// Well-formed multi-byte UTF-8 characters, and bytes that break UTF-8.
struct Utf8Tally
{
    qsizetype good = 0;
    qsizetype bad = 0;
};

Utf8Tally TallyUtf8(QByteArrayView bytes)
{
    Utf8Tally t;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = b[i];
        const int extra = c < 0x80                ? 0
                          : c >= 0xC2 && c < 0xE0 ? 1
                          : c >= 0xE0 && c < 0xF0 ? 2
                          : c >= 0xF0 && c < 0xF5 ? 3
                                                  : -1;
        if (extra == 0) {
            ++i;
            continue;
        }
        bool ok = extra > 0 && i + extra < n;
        for (int k = 1; ok && k <= extra; ++k)
            ok = (b[i + k] & 0xC0) == 0x80;
        if (ok) {
            ++t.good;
            i += extra + 1;
        } else {
            ++t.bad;
            ++i;
        }
    }
    return t;
}

} // namespace

void DecodeTextInto(QByteArrayView bytes, BigArray<char16_t>& out)
{
    // Every decoder here makes at most one character of a byte; the Shift_JIS
    // one may add a substitute and a line end at the end.
    out.resize(0);
    out.reserve(static_cast<std::size_t>(bytes.size()) + 2);
    auto decodeWith = [&](QStringDecoder& decoder, QByteArrayView part) {
        QChar* const start = reinterpret_cast<QChar*>(out.data() + out.size());
        const QChar* const end = decoder.appendToBuffer(start, part);
        out.resize(out.size() + static_cast<std::size_t>(end - start));
    };
    // A BOM is dropped only at the very start of the file (below); one that
    // begins a later part of the bytes is a character of the text.
    const auto utf8Flags =
        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;
    QStringDecoder utf8(QStringDecoder::Utf8, utf8Flags);
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        decodeWith(utf8, bytes.sliced(3));
        return;
    }
    {
        // A file that is not UTF-8 nearly always shows it in its first line with
        // Japanese: the rest is decoded only after a first part that is. The
        // parts meet at the start of a character, so they decode as the whole.
        qsizetype head = std::min<qsizetype>(bytes.size(), 64 * 1024);
        while (head < bytes.size() && head > 0 && (uchar(bytes[head]) & 0xC0) == 0x80)
            --head;
        decodeWith(utf8, bytes.first(head));
        if (!utf8.hasError())
            decodeWith(utf8, bytes.sliced(head));
        if (!utf8.hasError())
            return;
    }
    out.resize(0);
    // Not wholly UTF-8: decided by the bytes as a whole, so a few bad bytes in a
    // UTF-8 file become substitutes instead of turning every line to mojibake.
    // Well-formed UTF-8 characters that outnumber the bytes breaking it make
    // the file UTF-8; Shift_JIS pairs rarely form them. Otherwise bytes that
    // are Shift_JIS without a fault are Shift_JIS, and the charset detector,
    // shown the whole file, decides the rest.
    const Utf8Tally tally = TallyUtf8(bytes);
    bool asUtf8 = tally.good > tally.bad;
    if (!asUtf8) {
        QStringDecoder plain("windows-31j", QStringDecoder::Flag::Stateless);
        if (plain.isValid()) {
            decodeWith(plain, bytes);
            if (!plain.hasError())
                return;
            out.resize(0);
        }
        const Guess guess = DetectEncoding(bytes);
        asUtf8 = guess.utf8 > guess.shiftJis;
    }
    if (asUtf8) {
        QStringDecoder again(QStringDecoder::Utf8, utf8Flags);
        decodeWith(again, bytes);
        return;
    }
    QStringDecoder sjis("windows-31j");
    if (!sjis.isValid()) {
        QStringDecoder latin(QStringDecoder::Latin1);
        decodeWith(latin, bytes);
        return;
    }
    // The decoder keeps a character cut off at the end of the input; a line end
    // after it makes it come out as a substitute, and is taken off again.
    decodeWith(sjis, bytes);
    decodeWith(sjis, "\n");
    if (out.size() > 0 && out[out.size() - 1] == u'\n')
        out.resize(out.size() - 1);
}

bool ReadsAsUtf8(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return true;
    // The same order of questions as DecodeTextInto, each answered on the
    // bytes in pieces.
    const Utf8Tally tally = TallyUtf8(bytes);
    if (tally.bad == 0 || tally.good > tally.bad)
        return true;
    QStringDecoder plain("windows-31j", QStringDecoder::Flag::Stateless);
    if (!plain.isValid())
        return true;
    std::vector<char16_t> room;
    for (qsizetype at = 0; at < bytes.size();) {
        // Pieces end after a line end, where no character is cut.
        qsizetype end = std::min(bytes.size(), at + (qsizetype(1) << 20));
        if (end < bytes.size()) {
            const qsizetype lf = bytes.first(end).lastIndexOf('\n');
            end = lf >= at ? lf + 1 : bytes.size();
        }
        room.resize(std::size_t(end - at) + 2);
        plain.appendToBuffer(reinterpret_cast<QChar*>(room.data()), bytes.sliced(at, end - at));
        if (plain.hasError())
            break;
        at = end;
    }
    if (!plain.hasError())
        return false;
    const Guess guess = DetectEncoding(bytes);
    return guess.utf8 > guess.shiftJis;
}

QString DecodeText(const QByteArray& bytes)
{
    BigArray<char16_t> text;
    DecodeTextInto(bytes, text);
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}
