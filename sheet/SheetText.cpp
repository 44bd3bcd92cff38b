#include "sheet/SheetText.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace kolvane {
namespace {

// Lays the text out in lines of the width, one under the other from 0;
// returns the height they take.
double LayOut(QTextLayout& layout, double width, Qt::Alignment alignment) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(alignment);
    // The sheet reads left to right: a name in a right-to-left script is set
    // right to left within its line, which it does not turn around.
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

}  // namespace

double WrappedHeight(const QString& text, const QFont& font, double width) {
    QTextLayout layout(text, font);
    return LayOut(layout, width, Qt::AlignLeft);
}

double NaturalWidth(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    double width = 0;
    if (line.isValid()) {
        line.setNumColumns(static_cast<int>(text.size()));  // the whole text on the one line
        width = line.naturalTextWidth();
    }
    layout.endLayout();
    return width;
}

void DrawWrapped(QPainter& painter, const QString& text, const QFont& font, const QRectF& area,
                 Qt::Alignment alignment) {
    QTextLayout layout(text, font);
    LayOut(layout, area.width(), alignment);
    layout.draw(&painter, area.topLeft());
}

QStringList WrapMonospace(const QString& line, int columns) {
    columns = std::max(columns, 8);
    if (line.size() <= columns) return {line};
    qsizetype indent = 0;
    while (indent < line.size() && line[indent] == QLatin1Char(' ')) ++indent;
    const QString continuation(std::min<qsizetype>(indent + 2, columns / 2), QLatin1Char(' '));
    QStringList lines;
    QString rest = line;
    QString prefix;
    while (prefix.size() + rest.size() > columns) {
        const qsizetype room = columns - prefix.size();
        // The last blank within the room, past the indent; else cut at the room.
        qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), room);
        if (cut <= indent) cut = room;
        lines << prefix + rest.left(cut);
        rest = rest.mid(cut);
        while (rest.startsWith(QLatin1Char(' '))) rest.remove(0, 1);
        prefix = continuation;
        indent = 0;
    }
    if (!rest.isEmpty()) lines << prefix + rest;
    return lines;
}

}  // namespace kolvane
