/*
 * Turns key presses in the active main window into study commands from an application-wide event
 * filter. Keys for other windows, the menu bar, popups or text boxes go on untouched, and so do
 * keys with Ctrl, Alt or Meta. Return and Enter run view.Return through run and are consumed; for
 * every other key the view's WordKey decides.
 */
#include "ui/StudyKeys.h"

#include "ui/StudyView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTextEdit>

StudyKeys::StudyKeys(QMainWindow& mainWindow, StudyView& studyView,
                     std::function<void(std::function<void()>)> runCommand)
    : QObject(&mainWindow), window(mainWindow), view(studyView), run(std::move(runCommand))
{}

bool StudyKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != &window || !window.isActiveWindow())
        return false;
    // Keys for a text box are its own, and so are those of the menu bar once it
    // has the keyboard (Alt, then a menu's letter).
    const QMenuBar* bar = window.menuBar();
    if (bar->activeAction() || bar->hasFocus() || QApplication::activePopupWidget())
        return false;
    // The walk up the parents also catches widgets inside a text box or the menu bar.
    for (const QWidget* box = w; box; box = box->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(box) || qobject_cast<const QTextEdit*>(box) ||
            qobject_cast<const QMenuBar*>(box))
            return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Shift is not excluded, so capital letters reach WordKey.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        run([this] { view.Return(); });
        return true;
    }
    return view.WordKey(key);
}
