#pragma once

#include <QRect>
#include <QString>

// A text drawn in a picture, and where.
struct DrawnText
{
    QRect rect;
    QString text;
};
