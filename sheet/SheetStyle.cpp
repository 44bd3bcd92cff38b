#include "sheet/SheetStyle.h"

#include <QFontInfo>
#include <QStringList>

namespace kolvane {
namespace {

// The face emoji and other symbols are drawn in where the sheet's own faces
// have none: its glyphs are outlines, which a PDF file embeds, where a colour
// emoji face's are pictures that a PDF writer leaves out.
const QString kSymbols = QStringLiteral("Symbola");

QFont Face(const QString& family, QFont::StyleHint hint, int points, bool bold = false) {
    QFont font(family);
    font.setStyleHint(hint, QFont::PreferMatch);
    // The face the system gives for the name ("sans-serif"), then the symbols'.
    font.setFamilies(QStringList{QFontInfo(font).family(), kSymbols});
    font.setPixelSize(points);
    font.setBold(bold);
    // Unhinted outlines measure the same at every size and resolution, so
    // what was measured for the layout is what is drawn.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Shaped as its script needs (Arabic joined, right-to-left text in its
    // order), but without ligatures, so that "fi" stays two letters and a PDF
    // reader finds "profile": Qt sets no ligatures in text given a letter
    // spacing, and a spacing of 100 per cent leaves every letter where it was.
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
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
