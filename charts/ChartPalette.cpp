/*
 * Starts from a default-constructed QPalette and overrides only the base, text, mid and highlight
 * roles that the map drawing reads.
 */
#include "charts/ChartPalette.h"

namespace kolvane {

QPalette PaperPalette() {
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Mid, QColor(0xa0, 0xa0, 0xa0));
    palette.setColor(QPalette::Highlight, QColor(0x1f, 0x5f, 0xa8));
    return palette;
}

}  // namespace kolvane
