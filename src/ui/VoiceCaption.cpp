#include "ui/VoiceCaption.h"

#include <QStringList>
#include <array>

namespace {

struct Speaker
{
    const char* name;
    const char* english;
    QVoice::Gender gender;
};

// flite's voices are built from the CMU recordings and carry only a name and
// a sample rate, so Qt lists every one as an American of no gender; these are
// the speakers as the recordings describe them (awb is a Scot; slt a woman).
constexpr std::array FliteSpeakers{
    Speaker{"awb", "スコットランド英語", QVoice::Male}, Speaker{"bdl", "米国英語", QVoice::Male},
    Speaker{"clb", "米国英語", QVoice::Female},         Speaker{"jmk", "カナダ英語", QVoice::Male},
    Speaker{"kal", "米国英語", QVoice::Male},           Speaker{"kal16", "米国英語", QVoice::Male},
    Speaker{"ksp", "インド英語", QVoice::Male},         Speaker{"rms", "米国英語", QVoice::Male},
    Speaker{"slt", "米国英語", QVoice::Female},
};

QString EnglishOf(QLocale::Territory territory)
{
    switch (territory) {
    case QLocale::UnitedStates:
        return QStringLiteral("米国英語");
    case QLocale::UnitedKingdom:
        return QStringLiteral("英国英語");
    case QLocale::Canada:
        return QStringLiteral("カナダ英語");
    case QLocale::Australia:
        return QStringLiteral("オーストラリア英語");
    case QLocale::NewZealand:
        return QStringLiteral("ニュージーランド英語");
    case QLocale::Ireland:
        return QStringLiteral("アイルランド英語");
    case QLocale::India:
        return QStringLiteral("インド英語");
    case QLocale::SouthAfrica:
        return QStringLiteral("南アフリカ英語");
    default:
        return QStringLiteral("英語");
    }
}

} // namespace

QString VoiceCaption(const QString& engine, const VoiceFacts& voice)
{
    QString english = EnglishOf(voice.locale.territory());
    QVoice::Gender gender = voice.gender;
    if (engine == QLatin1String("flite")) {
        for (const Speaker& s : FliteSpeakers) {
            if (voice.name == QLatin1String(s.name)) {
                english = QString::fromUtf8(s.english);
                gender = s.gender;
            }
        }
    }
    QStringList parts{english};
    if (gender == QVoice::Female)
        parts << QStringLiteral("女性");
    else if (gender == QVoice::Male)
        parts << QStringLiteral("男性");
    return voice.name + QStringLiteral("（") + parts.join(QStringLiteral("・")) +
           QStringLiteral("）");
}
