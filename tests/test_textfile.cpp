// The reader every text file goes through, and the question records built from it.
#include "TestSupport.h"
#include "store/Questions.h"
#include "store/SaveFile.h"
#include "store/TextFile.h"
#include "store/Utf8.h"

#include <QRandomGenerator>
#include <QStringEncoder>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    // A file that begins with two byte-order marks reads with the second as
    // the first line's first character; written back and read again, the
    // lines are the same (the writer puts a mark of its own before it).
    void markAsCharacterSurvivesAWrite()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("english.ini");
        WriteBytes(path, "\xEF\xBB\xBF\xEF\xBB\xBF 1 \r\n 2 \r\n");
        QStringList first;
        int count = 0;
        ReadTextFile(path, first, count);
        QCOMPARE(count, 2);
        QCOMPARE(first.value(1), QString(QChar(0xFEFF)) + " 1 ");
        QVERIFY(WriteTextAtomically(path, first.mid(1).join("\r\n") + "\r\n"));
        QStringList again;
        ReadTextFile(path, again, count);
        QCOMPARE(again, first);
    }
    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("lone CR") << QByteArray("a\rb") << QStringList{"a", "b"};
        QTest::newRow("lone LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("mixed") << QByteArray("a\r\r\nb\nc") << QStringList{"a", "", "b", "c"};
        QTest::newRow("empty line kept") << QByteArray("a\r\n\r\nb") << QStringList{"a", "", "b"};
        QTest::newRow("final line without end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("only a line end") << QByteArray("\r\n") << QStringList{""};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("NUL bytes")
            << QByteArray("a\0b\r\nc", 6) << QStringList{QString("a") + QChar(0) + "b", "c"};
    }
    void lineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        WriteBytes(dir.filePath("f.txt"), bytes);
        QStringList read{"old"};
        int count = 99;
        QCOMPARE(ReadTextFile(dir.filePath("f.txt"), read, count), ReadStatus::Ok);
        QCOMPARE(count, lines.size());
        QCOMPARE(read, FromOne(lines));
    }

    // Whatever cannot be read as a file gives -1 and leaves the list alone; a
    // FIFO or a device is never opened, so nothing blocks or reads forever.
    void notAFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::newRow("missing") << "missing" << int(ReadStatus::Missing);
        QTest::newRow("empty path") << "empty" << int(ReadStatus::Missing);
        QTest::newRow("folder") << "folder" << int(ReadStatus::Unreadable);
        QTest::newRow("fifo") << "fifo" << int(ReadStatus::Unreadable);
        QTest::newRow("dev zero") << "devzero" << int(ReadStatus::Unreadable);
        QTest::newRow("symlink loop") << "loop" << int(ReadStatus::Missing);
        QTest::newRow("no permission") << "noperm" << int(ReadStatus::Unreadable);
    }
    void notAFile()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QTemporaryDir dir;
        QString path = dir.filePath("x");
        if (kind == "empty")
            path.clear();
        else if (kind == "folder")
            QDir(dir.path()).mkdir("x");
        else if (kind == "fifo")
            QCOMPARE(mkfifo(qPrintable(path), 0600), 0);
        else if (kind == "devzero")
            path = "/dev/zero";
        else if (kind == "loop") {
            QCOMPARE(symlink(qPrintable(dir.filePath("y")), qPrintable(path)), 0);
            QCOMPARE(symlink(qPrintable(path), qPrintable(dir.filePath("y"))), 0);
        } else if (kind == "noperm") {
            if (geteuid() == 0)
                QSKIP("root reads every file");
            WriteBytes(path, "a\r\n");
            chmod(qPrintable(path), 0);
        }
        QStringList lines = FromOne({"kept"});
        int count = 1;
        QCOMPARE(int(ReadTextFile(path, lines, count)), status);
        QCOMPARE(count, -1);
        QCOMPARE(lines, FromOne({"kept"}));
    }

    // Files from a Japanese Windows system and files written here read alike.
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray sjis =
            "I am fine.\x09\x8E\x84\x82\xCD\x8C\xB3\x8B\x43\x82\xC5\x82\xB7\x81\x42\r\n"
            "\xB6\xC0\xB6\xC5\x87\x40\r\n";
        const QByteArray utf8 = QStringLiteral("I am fine.\t私は元気です。\r\nｶﾀｶﾅ①\r\n").toUtf8();
        QTest::newRow("Shift_JIS") << sjis;
        QTest::newRow("UTF-8") << utf8;
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + utf8;
    }
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        WriteBytes(dir.filePath("q.txt"), bytes);
        QStringList lines;
        int count = 0;
        ReadTextFile(dir.filePath("q.txt"), lines, count);
        QCOMPARE(lines,
                 FromOne({QStringLiteral("I am fine.\t私は元気です。"), QStringLiteral("ｶﾀｶﾅ①")}));
        QuestionList table;
        const TextLines text = LinesOf(lines.mid(1));
        BuildQuestionRecords(text, count, table);
        QCOMPARE(table[1].Length, 18);
        QCOMPARE(SumQuestionLengths(table, count), 23);
    }

    // The encoding is decided by the file as a whole: a few bad bytes in UTF-8
    // stay substitutes where they stand, and Shift_JIS still reads as Shift_JIS
    // when some of its bytes happen to form UTF-8.
    void encodingOfTheWholeFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        const QStringList sentences{
            QStringLiteral("I am fine.\t私は元気です。"),
            QStringLiteral("Good morning, everyone.\t皆さん、おはようございます。"),
            QStringLiteral("Where is the station?\t駅はどこですか？"),
            QStringLiteral("It is raining today.\t今日は雨が降っています。"),
            QStringLiteral("Thank you very much.\tどうもありがとうございます。")};
        auto utf8 = [](const QStringList& lines) {
            QByteArray out;
            for (const QString& l : lines)
                out += l.toUtf8() + "\r\n";
            return out;
        };
        auto sjis = [](const QStringList& lines) {
            QStringEncoder enc("windows-31j");
            QByteArray out;
            for (const QString& l : lines)
                out += QByteArray(enc(l)) + "\r\n";
            return out;
        };
        QByteArray oneBad = utf8(sentences);
        oneBad.insert(oneBad.indexOf("station") + 7, '\xFF');
        QStringList oneBadLines = sentences;
        oneBadLines[2] = QStringLiteral("Where is the station\uFFFD?\t駅はどこですか？");
        QTest::newRow("UTF-8 with one bad byte") << oneBad << oneBadLines;
        const QString line = QStringLiteral("I am fine.\t私は元気です。");
        QTest::newRow("one line of UTF-8 with a bad byte")
            << QByteArray(line.toUtf8() + "\xFF\r\n") << QStringList{line + QChar(0xFFFD)};
        QTest::newRow("Shift_JIS") << sjis(sentences) << sentences;
        QTest::newRow("one line of Shift_JIS") << sjis({line}) << QStringList{line};
        // ﾃ｡ is C3 A1 in Shift_JIS, which is also "á" in UTF-8.
        const QStringList withPair = QStringList{QStringLiteral("Te.\tﾃ｡")} + sentences.mid(0, 3);
        QTest::newRow("Shift_JIS holding a UTF-8 sequence") << sjis(withPair) << withPair;
        // The encoding is told by the whole file, not by a head of plain ASCII.
        QStringList ascii;
        for (int i = 1; i <= 300; ++i)
            ascii << QStringLiteral("Line %1 of the lesson.\tline %1").arg(i);
        QStringDecoder strayDecoder("windows-31j", QStringDecoder::Flag::Stateless);
        const QString stray = strayDecoder(QByteArray("\xFF"));
        // ﾃ｡ﾃ｡ﾃ｡ are three UTF-8 characters in Shift_JIS bytes.
        const QStringList japanese{QStringLiteral("Tea.\tﾃ｡ﾃ｡ﾃ｡"),
                                   QStringLiteral("I am fine.\t私は元気です。")};
        QTest::newRow("Shift_JIS after 300 ASCII lines, one stray byte")
            << sjis(ascii) + sjis(japanese) + "x\xFF\r\n"
            << ascii + japanese + QStringList{"x" + stray};
        const QString genki = QStringLiteral("I am fine.\tげんき");
        QTest::newRow("short UTF-8 with one bad byte")
            << QByteArray(genki.toUtf8() + "\xFF") << QStringList{genki + QChar(0xFFFD)};
    }
    void encodingOfTheWholeFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        WriteBytes(dir.filePath("q.txt"), bytes);
        QStringList lines;
        int count = 0;
        QCOMPARE(ReadTextFile(dir.filePath("q.txt"), lines, count), ReadStatus::Ok);
        QCOMPARE(lines, FromOne(expected));
    }

    // A BOM inside the text is a character wherever the reader splits its
    // work: the text is the same as that of one decode of the whole file.
    void bomInsideTheText_data()
    {
        QTest::addColumn<int>("before");
        for (int n = 65533; n <= 65537; ++n)
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void bomInsideTheText()
    {
        QFETCH(int, before);
        QTemporaryDir dir;
        const QByteArray bytes = QByteArray(before, 'a') + "\xEF\xBB\xBFzz\r\nb\xC3\xA9\r\n";
        WriteBytes(dir.filePath("q.txt"), bytes);
        QStringList lines;
        int count = 0;
        QCOMPARE(ReadTextFile(dir.filePath("q.txt"), lines, count), ReadStatus::Ok);
        QCOMPARE(count, 2);
        QCOMPARE(lines[1], QString(before, u'a') + QChar(0xFEFF) + "zz");
        QCOMPARE(lines[2], QStringLiteral("bé"));
    }

    // A large file is read a part at a time as UTF-8: a character across the
    // end of a part, a BOM, the end of the file each give the text of one
    // decode of the whole. A byte that breaks UTF-8 (or Shift_JIS after a long
    // head of ASCII) leaves the file to be decoded as a whole.
    void largeFileReadsAsAWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("inParts");
        const int part = int(TextFilePart);
        // A head of lines that ends at offset `at`, then `tail`.
        auto at = [](int offset, const QByteArray& tail) {
            QByteArray head;
            while (head.size() < offset)
                head += "Sentence of the lesson.\t文\n";
            head.truncate(offset);
            return head + tail + "\nlast line";
        };
        const QByteArray a = "\xE3\x81\x82"; // あ
        const QByteArray smile = "\xF0\x9F\x98\x80";
        for (int back = 0; back <= 4; ++back) {
            QTest::addRow("あ %d before the end of a part", back) << at(part - back, a) << true;
            QTest::addRow("an emoji %d before the end of a part", back)
                << at(part - back, smile) << true;
        }
        QTest::newRow("BOM, あ across the end of a part")
            << QByteArray("\xEF\xBB\xBF") + at(part - 4, a) << true;
        QTest::newRow("BOM as a character at the end of a part")
            << at(part - 1, "\xEF\xBB\xBFzz") << true;
        QTest::newRow("no line end at all") << QByteArray(part + 3, 'x') << true;
        QTest::newRow("only a BOM") << QByteArray("\xEF\xBB\xBF") << true;
        QTest::newRow("two bytes") << QByteArray("\xC3\xA9") << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("BOM, a bad byte in the second part")
            << QByteArray("\xEF\xBB\xBF") + at(part + 10, "x\xFFy") << false;
        QTest::newRow("a lead byte cut off at the end of a part")
            << at(part - 1, "\xE3\n") << false;
        QTest::newRow("cut off at the end of the file") << at(part + 5, "\xE3\x81") << false;
        QStringEncoder sjis("windows-31j");
        QTest::newRow("Shift_JIS after a long head of ASCII")
            << at(part + part / 2, QByteArray(sjis(QStringLiteral("私は元気です。")))) << false;
    }
    void largeFileReadsAsAWhole()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, inParts);
        QTemporaryDir dir;
        const QString path = dir.filePath("q.txt");
        WriteBytes(path, bytes);
        const QString whole = DecodeText(bytes);
        auto same = [&whole](QStringView read) {
            qsizetype n = 0;
            while (n < read.size() && n < whole.size() && read[n] == whole[n])
                ++n;
            return read.size() == whole.size() && n == whole.size()
                       ? QString()
                       : QString("%1 and %2 characters, the same up to %3")
                             .arg(read.size())
                             .arg(whole.size())
                             .arg(n);
        };
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        BigArray<char16_t> text;
        const PartsRead parts = ReadUtf8InParts(file, bytes.size(), MaxTextFileBytes, text);
        QCOMPARE(parts, inParts ? PartsRead::Done : PartsRead::NotUtf8);
        if (inParts) {
            const QString differs = same(QStringView(text.data(), qsizetype(text.size())));
            QVERIFY2(differs.isEmpty(), qPrintable(differs));
        }
        TextLines lines;
        int count = 0;
        QCOMPARE(ReadTextFile(path, lines, count), ReadStatus::Ok);
        QCOMPARE(count, TextLines(whole).Count());
        const QString differs = same(lines.Text());
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }

    // The reader's own UTF-8 decoder takes what Qt's takes and gives what it
    // gives; whatever Qt's calls broken, it refuses (the file then goes to the
    // decode of the whole). Each row is put at every offset of a run of ASCII
    // so that it falls on both sides of the sixteen-byte steps.
    void ownDecoderAgreesWithQt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ASCII") << QByteArray("Sentence number 1 is short.");
        QTest::newRow("Japanese") << QByteArray("これは1番目の、毎日使う文です。");
        QTest::newRow("two-byte forms") << QByteArray("\xC2\x80 caf\xC3\xA9 \xDF\xBF");
        QTest::newRow("three-byte bounds") << QByteArray("\xE0\xA0\x80 \xEF\xBF\xBF \xEE\x80\x80");
        QTest::newRow("four-byte bounds") << QByteArray("\xF0\x90\x80\x80 \xF4\x8F\xBF\xBF");
        QTest::newRow("BOM inside") << QByteArray("a\xEF\xBB\xBF"
                                                  "b");
        QTest::newRow("NUL and controls") << QByteArray("a\0b\x01\x7F", 5);
        QTest::newRow("overlong two bytes") << QByteArray("a\xC0\xAF");
        QTest::newRow("overlong C1") << QByteArray("a\xC1\xBF");
        QTest::newRow("overlong three bytes") << QByteArray("a\xE0\x9F\xBF");
        QTest::newRow("overlong four bytes") << QByteArray("a\xF0\x8F\xBF\xBF");
        QTest::newRow("surrogate") << QByteArray("a\xED\xA0\x80");
        QTest::newRow("last surrogate") << QByteArray("a\xED\xBF\xBF");
        QTest::newRow("past U+10FFFF") << QByteArray("a\xF4\x90\x80\x80");
        QTest::newRow("F5 lead") << QByteArray("a\xF5\x80\x80\x80");
        QTest::newRow("FF") << QByteArray("a\xFF");
        QTest::newRow("lone continuation") << QByteArray("a\x80"
                                                         "b");
        QTest::newRow("lead then ASCII") << QByteArray("\xE3\x81z");
        QTest::newRow("cut at the end, two") << QByteArray("a\xC3");
        QTest::newRow("cut at the end, three") << QByteArray("a\xE3\x81");
        QTest::newRow("cut at the end, four") << QByteArray("a\xF0\x9F\x98");
        QTest::newRow("five continuations") << QByteArray("a\xF0\x9F\x98\x80\x80");
    }
    void ownDecoderAgreesWithQt()
    {
        QFETCH(QByteArray, bytes);
        auto check = [](const QByteArray& in) {
            std::vector<char16_t> out(size_t(in.size()) + 1);
            const qsizetype n = DecodeUtf8(in.constData(), in.size(), out.data());
            if (!QByteArrayView(in).isValidUtf8())
                return n == -1 ? QString() : QStringLiteral("took broken bytes");
            const QString qt = QString::fromUtf8(in);
            if (n < 0)
                return QStringLiteral("refused valid bytes");
            return QStringView(out.data(), n) == qt ? QString() : QStringLiteral("gave other text");
        };
        for (int offset = 0; offset < 40; ++offset) {
            const QByteArray in = QByteArray(offset, 'x') + bytes + QByteArray(offset % 3, 'y');
            const QString wrong = check(in);
            QVERIFY2(wrong.isEmpty(), qPrintable(QString("at %1: %2").arg(offset).arg(wrong)));
        }
        // Random mixes of the row with valid characters and stray bytes.
        QRandomGenerator random(7);
        const QByteArray pieces[] = {
            "a",  "Hello, world. ", "\xE3\x81\x82", "\xC3\xA9", "\xF0\x9F\x98\x80", "\t", "\n",
            bytes};
        for (int round = 0; round < 300; ++round) {
            QByteArray in;
            while (in.size() < 80) {
                if (random.bounded(40) == 0)
                    in += char(random.bounded(256));
                else
                    in += pieces[random.bounded(int(std::size(pieces)))];
            }
            const QString wrong = check(in);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong + ": " + in.toHex(' ')));
        }
    }

    // Broken bytes never stop the reader; each line is still one record.
    void invalidBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("bad Shift_JIS") << QByteArray("a\x81\r\n\xFF\xFE\x80\r\nz\x82");
        QTest::newRow("bad UTF-8") << QByteArray("\xEF\xBB\xBF"
                                                 "a\xC3\r\n\xFF\r\nz\xE3\x81");
    }
    void invalidBytes()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        WriteBytes(dir.filePath("bad.txt"), bytes);
        QStringList lines;
        int count = 0;
        QCOMPARE(ReadTextFile(dir.filePath("bad.txt"), lines, count), ReadStatus::Ok);
        QCOMPARE(count, 3);
        QVERIFY(lines[1].startsWith('a'));
        QVERIFY(lines[3].startsWith('z'));
        QVERIFY(lines[3].size() >= 2); // a character cut off at the end is not dropped
    }

    void questionRecords()
    {
        const TextLines lines = LinesOf({"I am fine.\t私は元気です。", "", "\tだれ？", "a\tb\tc"});
        QuestionList table;
        BuildQuestionRecords(lines, 4, table);
        QCOMPARE(int(table.size()), 5);
        const int numbers[] = {1, 0, 2, 3};
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(table[i].LineNo, i);
            QCOMPARE(table[i].Number, numbers[i - 1]);
            QCOMPARE(table[i].Text.toString(), lines[i].toString());
            QCOMPARE(table[i].Text.data(), lines[i].data()); // a view, no copy
        }
        QCOMPARE(CountQuestions(table, 4), 3);
        QCOMPARE(SumQuestionLengths(table, 4), 18 + 4 + 5);
        QCOMPARE(EnglishPart(table[3].Text), QString());
        QCOMPARE(JapanesePart(table[4].Text), QString("b\tc"));
        QCOMPARE(EnglishPart(u"no tab"), QString("no tab"));
    }

    // A file of characters no sentence holds is no text: more than a tenth
    // of them (and more than eight) refuses it. Each kind of character is
    // counted wherever it stands in a line, at the edges of the eight the
    // check looks at together and in the tail after them.
    void notText_data()
    {
        QTest::addColumn<char16_t>("c");
        QTest::addColumn<bool>("garbled");
        QTest::newRow("NUL") << char16_t(0) << true;
        QTest::newRow("U+0001") << char16_t(1) << true;
        QTest::newRow("U+001F") << char16_t(0x1F) << true;
        QTest::newRow("DEL") << char16_t(0x7F) << true;
        QTest::newRow("substitute") << char16_t(0xFFFD) << true;
        QTest::newRow("TAB") << char16_t(u'\t') << false;
        QTest::newRow("space") << char16_t(u' ') << false;
        QTest::newRow("U+0080") << char16_t(0x80) << false;
        QTest::newRow("U+8000") << char16_t(0x8000) << false;
        QTest::newRow("high surrogate") << char16_t(0xD83D) << false;
        QTest::newRow("U+FFFC") << char16_t(0xFFFC) << false;
        QTest::newRow("U+FFFF") << char16_t(0xFFFF) << false;
    }
    void notText()
    {
        QFETCH(char16_t, c);
        QFETCH(bool, garbled);
        // A line of 96, checked in steps of eight, and one of 7, too short
        // for a step; the characters at the edges of the steps, or seven of
        // them in the short line.
        const int places[] = {0, 7, 8, 15, 16, 31, 32, 63, 64, 88, 95};
        for (const bool inShortLine : {false, true}) {
            for (const int count : {10, 11}) {
                QString steps(96, u'a');
                QString tail(7, u'a');
                const int inSteps = inShortLine ? count - 7 : count;
                for (int i = 0; i < inSteps; ++i)
                    steps[places[i]] = QChar(c);
                if (inShortLine)
                    tail.fill(QChar(c));
                // Ten in 103 characters is no more than a tenth.
                QCOMPARE(CheckQuestionLines(TextLines(steps + "\n" + tail), 2),
                         garbled && count == 11 ? QuestionFileCheck::NotText
                                                : QuestionFileCheck::Ok);
            }
        }
    }

    void limits()
    {
        QStringList many;
        for (int i = 0; i < MaxQuestionLines; ++i)
            many << "a\tb";
        QCOMPARE(CheckQuestionLines(LinesOf(many), MaxQuestionLines), QuestionFileCheck::Ok);
        many << "a\tb";
        QCOMPARE(CheckQuestionLines(LinesOf(many), MaxQuestionLines + 1),
                 QuestionFileCheck::TooManyLines);
        const TextLines longLine =
            LinesOf({QString(MaxLineLength, 'x'), QString(MaxLineLength + 1, 'x')});
        QCOMPARE(CheckQuestionLines(longLine, 1), QuestionFileCheck::Ok);
        QCOMPARE(CheckQuestionLines(longLine, 2), QuestionFileCheck::LineTooLong);
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "test_textfile.moc"
