#pragma once

#include "generator/EconomyRecord.h"
#include "report/FormatReport.h"

#include <QString>
#include <QStringList>

namespace kolvane::testing {

// A whole report as the report box holds it (CR LF between lines), with a
// line the user typed into the box after viewing it.
inline QString SampleReportText() {
    EconomyRecord record;
    record.ResourcesDigit = "9";
    record.LaborDigit = "6";
    record.InfrastructureDigit = "C";
    record.CultureDigit = "5";
    record.PlanetaryDemand = 6;
    record.ResourceTrade = 10.2;
    record.TradeBalanceLabel = kExcessLabel;
    record.BaseGrossWorldProduct = 100000;
    return QString::fromStdString(FormatReport(record, NumberSeparators::English())) +
           QStringLiteral("\r\nTyped by the user: trade route to Vesh.");
}

// The report's lines, split by hand on CR LF.
inline QStringList LinesOf(const QString& text) {
    return text.split(QStringLiteral("\r\n"));
}

// A report far longer than a page: `count` numbered lines.
inline QString LongReportText(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) {
        lines << QStringLiteral("Line %1 of the long report").arg(i, 3, 10, QLatin1Char('0'));
    }
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace kolvane::testing
