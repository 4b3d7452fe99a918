/*
 * Maps the 17 settings lines of english.ini onto AppSettings through the SettingsFields table,
 * which gives each line its number, its kind and a member pointer held in a variant that the
 * accessors visit. TakeSettings reads only the lines before the first history section,
 * SettingsLines writes every field back in line order, and FirstKeptLine tells the writer where
 * the kept lines begin.
 */
#include "store/Settings.h"

#include "store/History.h"

#include <algorithm>
#include <type_traits>

// The text is trimmed before parsing; empty or non-numeric text and values outside 16 bits give
// nullopt, so " -5 " gives -5 and "40000" nothing.
std::optional<int> ParseInt16(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < -32768 || value > 32767)
        return std::nullopt;
    return value;
}

QString FormatSettingsInteger(int value)
{
    // A non-negative value gets a space where a minus sign would stand, and every value a trailing
    // space: 5 becomes " 5 ", -5 becomes "-5 ".
    return (value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value)) +
           QLatin1Char(' ');
}

const std::array<SettingsField, SettingsLineCount> SettingsFields = {{
    {1, SettingKind::Switch, &AppSettings::ShowCorrectMessage},
    {2, SettingKind::Switch, &AppSettings::ShowWrongMessage},
    {3, SettingKind::Switch, &AppSettings::ShowGiveupMessage},
    {4, SettingKind::Switch, &AppSettings::ShowQuestionCount},
    {5, SettingKind::Switch, &AppSettings::LimitQuestionCount},
    {6, SettingKind::Text, &AppSettings::QuestionFile},
    {7, SettingKind::Text, &AppSettings::CorrectMessageFile},
    {8, SettingKind::Text, &AppSettings::WrongMessageFile},
    {9, SettingKind::Text, &AppSettings::GiveupMessageFile},
    {10, SettingKind::Text, &AppSettings::JapaneseFontName},
    {11, SettingKind::Text, &AppSettings::JapaneseFontSize},
    {12, SettingKind::Text, &AppSettings::EnglishFontName},
    {13, SettingKind::Text, &AppSettings::EnglishFontSize},
    {14, SettingKind::Text, &AppSettings::CommentFontName},
    {15, SettingKind::Text, &AppSettings::CommentFontSize},
    {16, SettingKind::Number, &AppSettings::OperationMode},
    {17, SettingKind::Number, &AppSettings::DisplayMode},
}};

// Text fields give 0; every other member, int or enum, is cast to int.
int NumberOf(const AppSettings& s, const SettingsField& field)
{
    return std::visit(
        [&](auto member) -> int {
            if constexpr (std::is_same_v<decltype(member), QString AppSettings::*>)
                return 0;
            else
                return static_cast<int>(s.*member);
        },
        field.member);
}

// An int member takes value directly, any other non-text member takes it cast to its own type, and
// text members are left alone.
void SetNumber(AppSettings& s, const SettingsField& field, int value)
{
    std::visit(
        [&](auto member) {
            using Member = decltype(member);
            if constexpr (std::is_same_v<Member, int AppSettings::*>)
                s.*member = value;
            else if constexpr (!std::is_same_v<Member, QString AppSettings::*>)
                s.*member = static_cast<std::remove_reference_t<decltype(s.*member)>>(value);
        },
        field.member);
}

// Gives an empty string for a field that is not text.
QString TextOf(const AppSettings& s, const SettingsField& field)
{
    const auto* member = std::get_if<QString AppSettings::*>(&field.member);
    return member ? s.**member : QString();
}

void SetText(AppSettings& s, const SettingsField& field, const QString& value)
{
    if (const auto* member = std::get_if<QString AppSettings::*>(&field.member))
        s.** member = value;
}

void TakeSettings(const TextLines& lines, int count, AppSettings& s)
{
    const int usable = std::min({count, SettingsLineCount, FirstKeptLine(lines, count) - 1});
    for (const SettingsField& field : SettingsFields) {
        const QString line = field.line <= usable ? lines[field.line].toString() : QString();
        if (field.kind == SettingKind::Text) {
            // An empty text line or a number that fails ParseInt16 keeps the value already in s.
            if (!line.isEmpty())
                SetText(s, field, line);
        } else if (const auto v = ParseInt16(line)) {
            SetNumber(s, field, *v);
        }
    }
}

AppSettings SampleSettings(const QString& samples)
{
    // Fields not set here keep the defaults of AppSettings.
    AppSettings s;
    s.ShowCorrectMessage = s.ShowWrongMessage = s.ShowGiveupMessage = 1;
    s.QuestionFile = samples + QStringLiteral("/questions.txt");
    s.CorrectMessageFile = samples + QStringLiteral("/correct.txt");
    s.WrongMessageFile = samples + QStringLiteral("/wrong.txt");
    s.GiveupMessageFile = samples + QStringLiteral("/giveup.txt");
    s.OperationMode = Operation::WordButtons;
    s.DisplayMode = DisplayFilter::All;
    return s;
}

bool HasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// True when any text field holds CR or LF; each field is written as one line, so a break would add
// lines.
bool HasLineBreak(const AppSettings& s)
{
    return std::any_of(SettingsFields.begin(), SettingsFields.end(), [&](const SettingsField& f) {
        return f.kind == SettingKind::Text && HasLineBreak(TextOf(s, f));
    });
}

QStringList SettingsLines(const AppSettings& s)
{
    // Always SettingsLineCount entries, in line order.
    QStringList out;
    for (const SettingsField& field : SettingsFields)
        out << (field.kind == SettingKind::Text ? TextOf(s, field)
                                                : FormatSettingsInteger(NumberOf(s, field)));
    return out;
}

int FirstKeptLine(const TextLines& lines, int count)
{
    // Only lines both held and within the settings are searched; with no section start found the
    // kept lines begin at 18, e.g. for a file of 5 lines.
    const int last = std::min({count, SettingsLineCount, static_cast<int>(lines.size()) - 1});
    for (int i = 1; i <= last; ++i) {
        if (IsSectionStart(lines, count, i))
            return i;
    }
    return SettingsLineCount + 1;
}
