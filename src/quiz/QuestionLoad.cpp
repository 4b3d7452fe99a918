#include "quiz/QuestionLoad.h"

#include "quiz/Selection.h"
#include "store/BigArray.h"
#include "store/TextFile.h"

bool NamesAFile(const QString& path)
{
    return path.size() > 3;
}

PreparedQuestions PrepareQuestionFile(IniFile& ini, DisplayFilter displayMode,
                                      const QString& questionFile)
{
    PreparedQuestions p;
    p.path = questionFile;
    // english.ini is not held after start-up. Where it read before but cannot
    // be read now, the file's history would show as never studied, and a save
    // would then write that. One that never read is never written either.
    const bool readBefore = !ini.Unreadable();
    if (!ini.Reread() && readBefore) {
        p.outcome = LoadOutcome::IniUnreadable;
        return p;
    }
    TextLines lines;
    int count = 0;
    if (ReadTextFile(questionFile, lines, count) == ReadStatus::TooLarge) {
        p.outcome = LoadOutcome::TooLarge;
        return p;
    }
    if (count == -1) {
        p.outcome = LoadOutcome::Missing;
        p.file = QuestionFile::Gone();
        return p;
    }
    if (const QuestionFileCheck check = CheckQuestionLines(lines, count);
        check != QuestionFileCheck::Ok) {
        p.outcome = check == QuestionFileCheck::TooManyLines  ? LoadOutcome::TooManyLines
                    : check == QuestionFileCheck::LineTooLong ? LoadOutcome::LineTooLong
                                                              : LoadOutcome::NotText;
        return p;
    }
    p.outcome = LoadOutcome::Loaded;
    p.file = QuestionFile::Build(std::move(lines));
    const bool hasSection =
        ini.MergeHistory(questionFile, p.file.records, p.file.Count(), &p.movedFrom, &p.stale);
    p.eligible = CountEligible(p.file.records, p.file.Count(), displayMode, hasSection);
    return p;
}

LoadOutcome TakeQuestionFile(Module1& m, PreparedQuestions&& p)
{
    if (IsRefusal(p.outcome))
        return p.outcome;
    if (p.outcome == LoadOutcome::Missing) {
        m.Questions.state = QuestionFileState::Missing;
        return p.outcome;
    }
    m.LoadedQuestionFile = p.path;
    m.Questions = std::move(p.file);
    m.EligibleCount = p.eligible;
    m.HistoryMovedFrom = std::move(p.movedFrom);
    m.StaleHistory = std::move(p.stale);
    m.Unsaved = false;
    return LoadOutcome::Loaded;
}

LoadOutcome LoadQuestionFile(Module1& m, const QString& questionFile)
{
    return TakeQuestionFile(m, PrepareQuestionFile(m.Ini, m.Settings.DisplayMode, questionFile));
}

StartupFiles ReadStartupFiles(const QString& iniPath)
{
    StartupFiles f;
    f.ini = IniFile(iniPath);
    f.ini.Read();
    if (!f.ini.Missing()) {
        f.ini.TakeSettings(f.settings);
        if (NamesAFile(f.settings.QuestionFile))
            f.questions =
                PrepareQuestionFile(f.ini, f.settings.DisplayMode, f.settings.QuestionFile);
        // Its settings and the question file's history are taken: the rest is
        // read again when a save or another file needs it, and the text is
        // not held meanwhile (2.4 MB for a file with 32,766 questions' history).
        f.ini.Release();
    }
    // The bytes just read were the last large block; the window needs the
    // memory more than a later read does.
    ReleaseSpareBlock();
    return f;
}

void LoadMessageFile(const QString& path, QStringList& list, int& count)
{
    if (NamesAFile(path))
        ReadTextFile(path, list, count);
}
