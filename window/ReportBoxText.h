#pragma once

#include "guided_input/GuidedInput.h"

#include <QString>

#include <string_view>

namespace kolvane {

// The report box keeps one paragraph per report line, while saving and
// printing want the lines joined by CR LF as the report was made. These two
// conversions keep every other character as it is (non-breaking spaces
// from the number settings included).

// The text to put into the box for a report whose lines end in CR LF.
QString ReportToBoxText(std::string_view report);

// The box's raw document text (QTextDocument::toRawText) with its line and
// paragraph breaks turned back into CR LF.
QString BoxTextToReport(const QString& rawDocumentText);

}  // namespace kolvane

class QPlainTextEdit;

namespace kolvane {

// The report box as the guided input reads it when saving or printing needs
// the text.
class ReportBoxEditor final : public ReportEditor {
public:
    explicit ReportBoxEditor(const QPlainTextEdit& box) : box_(box) {}
    std::string EditedText() const override;

private:
    const QPlainTextEdit& box_;
};

}  // namespace kolvane
