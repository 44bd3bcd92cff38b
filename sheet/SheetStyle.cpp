#include "sheet/SheetStyle.h"

namespace kolvane {
namespace {

QFont Face(const QString& family, QFont::StyleHint hint, int points, bool bold = false) {
    QFont font(family);
    font.setStyleHint(hint, QFont::PreferMatch);
    font.setPixelSize(points);
    font.setBold(bold);
    // Unhinted outlines measure the same at every size and resolution, so
    // what was measured for the layout is what is drawn.
    font.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: "fi" stays two letters, so a PDF reader finds "profile".
    font.setStyleStrategy(QFont::PreferNoShaping);
    if (hint == QFont::TypeWriter) {
        font.setFixedPitch(true);
        font.setKerning(false);
    }
    return font;
}

}  // namespace

SheetStyle SheetStyle::Standard() {
    const QString sans = QStringLiteral("sans-serif");
    const QString mono = QStringLiteral("monospace");
    SheetStyle style;
    style.title = Face(sans, QFont::SansSerif, 16, true);
    style.subtitle = Face(sans, QFont::SansSerif, 11);
    style.text = Face(sans, QFont::SansSerif, 8);
    style.bold = Face(sans, QFont::SansSerif, 8, true);
    style.blockTitle = Face(sans, QFont::SansSerif, 11, true);
    style.report = Face(mono, QFont::TypeWriter, 8);
    style.explanation = Face(mono, QFont::TypeWriter, 7);
    style.chart = Face(sans, QFont::SansSerif, 7);
    style.running = Face(sans, QFont::SansSerif, 7);
    return style;
}

}  // namespace kolvane
