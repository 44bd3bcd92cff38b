#include "window/ReportBoxText.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace kolvane {
namespace {

// Frame markers that a rich document may hold; a plain box never shows them
// but they stand where a line ends.
constexpr char16_t kBeginningOfFrame = 0xFDD0;
constexpr char16_t kEndOfFrame = 0xFDD1;

bool IsLineBreak(QChar ch) {
    switch (ch.unicode()) {
        case u'\n':
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case kBeginningOfFrame:
        case kEndOfFrame:
            return true;
        default:
            return false;
    }
}

}  // namespace

QString ReportToBoxText(std::string_view report) {
    QString text = QString::fromUtf8(report.data(), static_cast<qsizetype>(report.size()));
    // A CR on its own would make a paragraph of its own in the box.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString BoxTextToReport(const QString& rawDocumentText) {
    QString report;
    report.reserve(rawDocumentText.size() + rawDocumentText.size() / 16);
    for (const QChar ch : rawDocumentText) {
        if (IsLineBreak(ch)) {
            report += QLatin1String("\r\n");
        } else {
            report += ch;
        }
    }
    return report;
}

}  // namespace kolvane

namespace kolvane {

std::string ReportBoxEditor::EditedText() const {
    return BoxTextToReport(box_.document()->toRawText()).toStdString();
}

}  // namespace kolvane
