#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class DialogSeam;
class QWidget;

// 分割して開く, offered for a question file of too many lines: the file written
// as parts of at most the line limit beside it (or where the user picks when
// its folder is not writable). The parts written (none when they could not
// be), or nothing when the offer was declined.
std::optional<QStringList> OfferSplit(const QString& path, DialogSeam& dialogs, QWidget* parent);
