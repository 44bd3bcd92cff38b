#include "delivery/PrintEconomy.h"
#include "tests/delivery/SampleReport.h"

#include <QPrinterInfo>

#include <gtest/gtest.h>

namespace kolvane {
namespace {

// Run with the print service pointed at a socket nobody listens on, so the
// machine has no printer at all.
TEST(NoPrinterTest, PrintingToTheDefaultPrinterGivesAMessageInsteadOfACrash) {
    ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull())
        << "this test needs a machine without a default printer; CUPS_SERVER=" << qgetenv("CUPS_SERVER").toStdString();

    const PrintResult result = PrintEconomy(testing::SampleReportText());

    EXPECT_EQ(result.status, PrintResult::Status::Failed);
    EXPECT_EQ(result.pages, 0);
    EXPECT_TRUE(result.message.startsWith("No printer is installed")) << result.message.toStdString();
}

}  // namespace
}  // namespace kolvane
