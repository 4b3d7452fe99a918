#pragma once

#include <QString>
#include <functional>
#include <optional>

class DialogSeam;
class QWidget;

// What インポート wrote: the question file, how many questions it holds and
// how many rows were left out.
struct Imported
{
    QString path;
    int lines = 0;
    int dropped = 0;
};

// インポート: material of another format (sentence-pair downloads, a card
// program's export, CSV), chosen, read off the window's thread with its
// columns chosen in a preview, and written as a question file where the user
// says. say puts a refusal in the comment line. Nothing when nothing was written.
std::optional<Imported> ImportQuestions(QWidget* parent, DialogSeam& dialogs,
                                        const std::function<void(const QString&)>& say);
