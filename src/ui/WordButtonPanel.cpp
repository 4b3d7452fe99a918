// The word buttons of word-button mode: built from the words of a sentence,
// clicked or typed to choose them, taken back, cleared and removed. A button's
// state is its face colour alone.
#include "ui/WordButtonPanel.h"

#include "answer/WordSplit.h"
#include "ui/Zoom.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {

const QColor AvailableFace(0xC0, 0xFF, 0xFF);
const QColor UsedFace(0xC0, 0xC0, 0xC0);
const char* const WordPropertyName = "word";

QColor FaceOf(const QPushButton* b)
{
    return b->palette().color(QPalette::Button);
}

void SetFace(QPushButton* b, const QColor& c)
{
    QPalette p = b->palette();
    p.setColor(QPalette::Button, c);
    b->setPalette(p);
}

QString WordProperty(const QPushButton* b)
{
    return b->property(WordPropertyName).toString();
}

// A button shows its word literally: an ampersand is no access key here.
QString ButtonCaption(QString word)
{
    return word.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The smallest caption size a long sentence shrinks to before it scrolls.
constexpr double SmallestFlowPoints = 9;

} // namespace

namespace {

// The word area: from the first row of the designed grid to above the command
// buttons, the client's whole width.
constexpr int PanelTop = 2740;
constexpr int PanelBottom = 6400;

} // namespace

WordButtonPanel::WordButtonPanel(QPushButton* templateButton,
                                 std::function<void(std::function<void()>)> runCommand,
                                 QWidget* client)
    : QWidget(client), run(std::move(runCommand))
{
    setObjectName(QStringLiteral("wordPanel"));
    SetDesignPlace(this, QRect(0, PanelTop, 9525, PanelBottom - PanelTop));
    buttons.assign(1, templateButton);
}

void WordButtonPanel::PlaceLongSentence()
{
    // Beyond the designed grid the buttons flow in rows sized to their captions
    // over the word area, shrinking the captions a little before they scroll.
    const int zoom = ZoomOf(this);
    const int left = ZoomedPixels(240, zoom);
    // The whole word area, in the panel's own pixels; the designed client
    // width, as the window may not be laid out yet.
    const QRect area(left, 0, ZoomedPixels(9525, zoom) - 2 * left,
                     ZoomedPixels(PanelBottom - PanelTop, zoom));
    constexpr int gap = 2;
    auto flowIn = [&](const QFont& font, int width) {
        const QFontMetrics metrics(font);
        std::vector<int> widths;
        for (size_t i = 1; i < buttons.size(); ++i)
            widths.push_back(std::max(metrics.horizontalAdvance(buttons[i]->text()) + 12, 24));
        // As high as the designed buttons, or less for a smaller caption.
        const int height = std::min(buttons[0]->height() - 2, metrics.height() + 6);
        return FlowWordButtons(widths, QRect(0, 0, width, area.height()), height, gap);
    };
    QFont font = buttons[0]->font();
    WordFlow flow = flowIn(font, area.width());
    while (!flow.fits && font.pointSizeF() > SmallestFlowPoints) {
        font.setPointSizeF(std::max(SmallestFlowPoints, font.pointSizeF() - 1));
        flow = flowIn(font, area.width());
    }
    QWidget* parent = this;
    QPoint origin = area.topLeft();
    if (!flow.fits) {
        wordArea = new QScrollArea(this);
        wordArea->setObjectName(QStringLiteral("wordArea"));
        wordArea->setGeometry(area);
        wordArea->setFrameShape(QFrame::NoFrame);
        wordArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        wordArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        wordArea->viewport()->setAutoFillBackground(false);
        const int width = area.width() - wordArea->verticalScrollBar()->sizeHint().width();
        flow = flowIn(font, width);
        auto* inside = new QWidget;
        inside->setObjectName(QStringLiteral("wordAreaInside"));
        inside->resize(width, flow.rects.back().bottom() + 1);
        wordArea->setWidget(inside);
        wordArea->show();
        parent = inside;
        origin = QPoint(0, 0);
    }
    for (size_t i = 1; i < buttons.size(); ++i) {
        QPushButton* b = buttons[i];
        b->setParent(parent);
        QFont f = font;
        f.setUnderline(b->font().underline());
        b->setFont(f);
        b->setGeometry(flow.rects[i - 1].translated(origin));
        b->show();
    }
}

void WordButtonPanel::Build(const QStringList& words, const QStringList& sentence)
{
    const int n = static_cast<int>(words.size() - 1);
    buttons.resize(1);
    picker.SetWords(words, sentence);
    typing = false;
    finishing.reset();
    emit TypedChanged(QString());
    built = true;
    for (int index = 1; index <= n; ++index) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Words_%1").arg(index));
        b->setPalette(buttons[0]->palette());
        b->setFocusPolicy(buttons[0]->focusPolicy());
        b->hide();
        b->setProperty(WordPropertyName, words[index]);
        b->setText(ButtonCaption(words[index]));
        connect(b, &QPushButton::clicked, this, [this, index] { emit Clicked(index); });
        buttons.push_back(b);
    }
    PlaceButtons();
    raise();
}

void WordButtonPanel::Rezoom()
{
    if (!built)
        return;
    // Moving a button out of the scroll area takes the keyboard from it.
    QPointer<QWidget> focused = QApplication::focusWidget();
    PlaceButtons();
    if (focused && focused->isVisible())
        focused->setFocus();
}

void WordButtonPanel::PlaceButtons()
{
    // The designed grid at the window's scale, in the template's face and size.
    const QPushButton* tmpl = buttons[0];
    const int zoom = ZoomOf(this);
    const QPoint origin = pos();
    for (size_t i = 1; i < buttons.size(); ++i) {
        QPushButton* b = buttons[i];
        if (b->parentWidget() != this)
            b->setParent(this);
        QFont f = tmpl->font();
        f.setUnderline(b->font().underline());
        b->setFont(f);
        const QPoint at = WordButtonPosition(static_cast<int>(i));
        b->setGeometry(ZoomedPixels(at.x(), zoom) - origin.x(),
                       ZoomedPixels(at.y(), zoom) - origin.y(), tmpl->width(), tmpl->height());
        b->show();
    }
    delete wordArea.data();
    if (static_cast<int>(buttons.size()) - 1 > WordGridCapacity)
        PlaceLongSentence();
}

void WordButtonPanel::Remove()
{
    if (!built)
        return;
    for (size_t i = 1; i < buttons.size(); ++i)
        delete buttons[i];
    buttons.resize(1);
    delete wordArea.data();
    built = false;
    picker.SetWords({});
    typing = false;
    emit TypedChanged(QString());
}

bool WordButtonPanel::Holds(int index) const
{
    return index >= 1 && index < static_cast<int>(buttons.size());
}

QString WordButtonPanel::WordOf(int index) const
{
    return Holds(index) ? WordProperty(buttons[static_cast<size_t>(index)]) : QString();
}

bool WordButtonPanel::Used(int index) const
{
    return Holds(index) && FaceOf(buttons[static_cast<size_t>(index)]) == UsedFace;
}

bool WordButtonPanel::AllUsed() const
{
    for (size_t i = 1; i < buttons.size(); ++i) {
        if (FaceOf(buttons[i]) != UsedFace)
            return false;
    }
    return true;
}

bool WordButtonPanel::IsCandidate(int index) const
{
    return Holds(index) && buttons[static_cast<size_t>(index)]->font().underline();
}

QPushButton* WordButtonPanel::First() const
{
    return buttons.size() > 1 ? buttons[1] : nullptr;
}

void WordButtonPanel::SetUsed(int index, bool used)
{
    if (!Holds(index))
        return;
    SetFace(buttons[static_cast<size_t>(index)], used ? UsedFace : AvailableFace);
    // A word the picker chose is known to it; a click forgets the letters typed.
    picker.SetUsed(index, used);
    ShowCandidates({});
    emit TypedChanged(picker.Typed());
}

void WordButtonPanel::ShowUsed(const std::vector<bool>& used)
{
    for (size_t i = 1; i < buttons.size() && i < used.size(); ++i) {
        if (Used(static_cast<int>(i)) != used[i])
            SetUsed(static_cast<int>(i), used[i]);
    }
}

void WordButtonPanel::MakeAllAvailable()
{
    if (!built)
        return;
    for (size_t i = 1; i < buttons.size(); ++i) {
        SetFace(buttons[i], AvailableFace);
        picker.SetUsed(static_cast<int>(i), false);
    }
    typing = false;
    ShowCandidates({});
    emit TypedChanged(picker.Typed());
}

int WordButtonPanel::LastChosen() const
{
    return picker.LastChosen();
}

void WordButtonPanel::ShowCandidates(const std::vector<int>& candidates)
{
    // Candidates are underlined: the face colour is the button's state and
    // stays as it is.
    for (size_t i = 1; i < buttons.size(); ++i) {
        const bool candidate = std::find(candidates.begin(), candidates.end(),
                                         static_cast<int>(i)) != candidates.end();
        QFont f = buttons[i]->font();
        if (f.underline() != candidate) {
            f.setUnderline(candidate);
            buttons[i]->setFont(f);
        }
    }
}

namespace {

// A word's letters and digits, folded as typed letters are compared.
QString FoldedLetters(QStringView text)
{
    QString letters;
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            letters += c.toCaseFolded();
    }
    return letters;
}

} // namespace

void WordButtonPanel::PickKey(const WordPicker::Result& result)
{
    // The window's toggle puts a word in, or takes the one chosen last back.
    for (const int index : result.choose)
        emit Picked(index);
    // The answer's last word chosen from its first letters: the letters the
    // typist goes on with, and the Space after them, finish that word; they
    // never reach the command that has the focus after the verdict.
    if (!result.choose.empty() && Holds(result.choose.back()) && (judged ? judged() : AllUsed())) {
        finishing =
            FoldedLetters(WordOf(result.choose.back())).mid(FoldedLetters(picker.Typed()).size());
    }
    if (result.takeBack > 0)
        emit Picked(result.takeBack);
    ShowCandidates(result.candidates);
    emit TypedChanged(picker.Typed());
}

bool WordButtonPanel::Key(const QKeyEvent& key)
{
    if (const std::optional<QString> rest = std::exchange(finishing, std::nullopt)) {
        const QString text = key.text();
        const QChar c = text.size() == 1 ? text[0] : QChar();
        if (!rest->isEmpty() && c.toCaseFolded() == rest->front()) {
            finishing = rest->mid(1);
            return true;
        }
        // The blank or the mark that ends the word is its last key.
        if (key.key() == Qt::Key_Space || c.isPunct()) {
            if (c.isPunct())
                finishing = QString();
            return true;
        }
    }
    if (Count() < 2 || isHidden())
        return false;
    switch (key.key()) {
    case Qt::Key_Escape:
        PickKey(picker.Escape());
        return true;
    case Qt::Key_Backspace:
        run([this] { PickKey(picker.Backspace()); });
        return true;
    case Qt::Key_Space:
        // Before any letter is typed, Space presses the focused button as usual;
        // once the learner types, it ends a word.
        if (!typing && picker.Typed().isEmpty())
            return false;
        run([this] { PickKey(picker.Space()); });
        return true;
    default:
        break;
    }
    const QString text = key.text();
    if (text.size() != 1 || !text[0].isPrint() || text[0].isSpace())
        return false;
    const QChar letter = text[0];
    typing = true;
    run([this, letter] { PickKey(picker.Type(letter)); });
    return true;
}
