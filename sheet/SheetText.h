#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace kolvane {

// Text set in a width: wrapped at word boundaries (anywhere in a word longer
// than the width), measured and drawn by one and the same line breaking, so
// a drawing takes exactly the height its measurement gave.
double WrappedHeight(const QString& text, const QFont& font, double width);
// The width the text takes on one line, measured by the same line breaking.
double NaturalWidth(const QString& text, const QFont& font);
void DrawWrapped(QPainter& painter, const QString& text, const QFont& font, const QRectF& area,
                 Qt::Alignment alignment = Qt::AlignLeft);

// A monospace line cut into lines of at most `columns` characters, at
// blanks where it can; the lines after the first are indented two more than
// the line's own indent, so a step's continuation reads as one.
QStringList WrapMonospace(const QString& line, int columns);

}  // namespace kolvane
