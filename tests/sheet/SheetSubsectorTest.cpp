#include "sheet/SheetLayout.h"
#include "sheet/SheetPdf.h"
#include "tests/delivery/FileHelpers.h"
#include "tests/sheet/SheetTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kolvane::testing {
namespace {

const SheetProgress kNoProgress = [](std::uint64_t, std::uint64_t) { return true; };

TEST(Dump, Pages) {
    const SheetSource source = SourceOfFile(QStringLiteral(KOLVANE_TABLES "/subsector-40.csv"));
    for (const auto kind : {SheetKind::Referee, SheetKind::Handout}) {
        for (const auto paper : {QPageSize::A4, QPageSize::Letter}) {
            SheetOptions options;
            options.kind = kind;
            options.productChart = true;
            const Sheet sheet = BuildSheet(source, options, NumberSeparators::FromEnvironment(), kNoProgress);
            const SheetPdf pdf = RenderSheetPdf(sheet, SheetPageLayout(paper), kNoProgress);
            const QString name = QStringLiteral("/tmp/map/%1-%2.pdf")
                                     .arg(kind == SheetKind::Referee ? "referee" : "handout")
                                     .arg(paper == QPageSize::A4 ? "a4" : "letter");
            WriteAll(name, pdf.bytes);
            std::printf("%s: %d pages\n", qPrintable(name), pdf.pages);
        }
    }
}

}  // namespace
}  // namespace kolvane::testing
