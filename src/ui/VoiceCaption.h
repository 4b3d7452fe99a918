#pragma once

#include <QLocale>
#include <QString>
#include <QVoice>

// A voice as the speech engine lists it.
struct VoiceFacts
{
    QString name;
    QLocale locale;
    QVoice::Gender gender = QVoice::Unknown;
};

// A voice as the 声 menu names it: its name, then the English it speaks and
// who speaks it, "awb（スコットランド英語・男性）". Where the engine knows its
// speakers better than Qt reports them (flite), the engine's word is taken.
QString VoiceCaption(const QString& engine, const VoiceFacts& voice);
