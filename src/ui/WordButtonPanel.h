#pragma once

#include "answer/WordPick.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QPushButton;
class QScrollArea;

// The word buttons of word-button mode, over the word area of the window: built
// from the words of a sentence at the designed grid positions (a long sentence
// flows, and scrolls past what the area holds), chosen by a click or by typing
// the sentence (whole words or their first letters), each either available or
// used (its face colour is its state). It reports the word chosen; the window builds the answer and
// judges.
class WordButtonPanel : public QWidget
{
    Q_OBJECT

public:
    // templateButton is the designed, hidden button whose font, face and size
    // every word button takes; it stays where it is, as button 0. run runs a
    // command as the window runs a user's command (never inside another).
    WordButtonPanel(QPushButton* templateButton, std::function<void(std::function<void()>)> run,
                    QWidget* client);

    // One button for each of words[1..], in that order.
    // sentence: the same words in the sentence's order, for typed initials.
    void Build(const QStringList& words, const QStringList& sentence = {});
    void Remove();
    // Lays the buttons out again at the window's scale, keeping their state.
    void Rezoom();
    // The buttons; element 0 is the template.
    const std::vector<QPushButton*>& Buttons() const { return buttons; }
    // How many buttons there are plus one, as the window's count keeps it; 0
    // when none were built.
    int Count() const { return built ? static_cast<int>(buttons.size()) : 0; }

    bool Holds(int index) const;
    QString WordOf(int index) const;
    bool Used(int index) const;
    bool AllUsed() const;
    bool IsCandidate(int index) const;
    // Marks button index used (it went into the answer) or available again.
    void SetUsed(int index, bool used);
    // Shows which buttons went into the answer, changing only those that differ.
    void ShowUsed(const std::vector<bool>& used);
    // Every button available again.
    void MakeAllAvailable();
    // The word that went into the answer last, by a click or typing; 0 if none.
    int LastChosen() const;
    // A key typed outside the text boxes: true when it was a pick's.
    bool Key(const QKeyEvent& key);
    // The button that takes the keyboard first, or null.
    QPushButton* First() const;
    // Whether the word just chosen completed the answer (it was judged): the
    // keys that finish that word are then its own. Without it, when every
    // button is used.
    void SetJudged(std::function<bool()> wasJudged) { judged = std::move(wasJudged); }

signals:
    // A button was clicked: the window runs its click as a command.
    void Clicked(int index);
    // Typing chose a button, or took the one chosen last back (the window's
    // toggle does either), inside a command already.
    void Picked(int index);
    // The letters typed for the current word changed.
    void TypedChanged(const QString& typed);

private:
    void PlaceButtons();
    void PlaceLongSentence();
    void ShowCandidates(const std::vector<int>& candidates);
    void PickKey(const WordPicker::Result& result);

    std::function<void(std::function<void()>)> run;
    std::vector<QPushButton*> buttons;
    bool built = false;
    WordPicker picker;
    bool typing = false; // letters were typed for this sentence
    // The answer was completed by typing: keys that go on with its last word
    // (its letters still to come) and the blank after it are its.
    std::optional<QString> finishing;
    std::function<bool()> judged;
    QPointer<QScrollArea> wordArea; // only for a sentence too long for the area
};
