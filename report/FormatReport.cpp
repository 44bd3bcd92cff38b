#include "FormatReport.h"

namespace kolvane {

std::string FormatReport(const EconomyRecord& record) {
    return FormatReport(record, NumberSeparators::FromEnvironment());
}

std::string FormatReport(const EconomyRecord& r, const NumberSeparators& separators, std::string_view lineBreak) {
    std::string out;
    out.reserve(1024);
    const auto line = [&](std::string_view text) {
        out += text;
        out += lineBreak;
    };
    const auto general = [&](double value) { AppendGeneral(out, value, separators); };
    const auto money = [&](double value) { AppendMoney(out, value, separators); };

    line("ECONOMIC EXTENSIONS");
    line("");
    out += "Resources: ";
    line(r.ResourcesDigit);
    out += "Labor: ";
    line(r.LaborDigit);
    out += "Infrastructure: ";
    line(r.InfrastructureDigit);
    out += "Culture: ";
    line(r.CultureDigit);
    line("");
    line("ECONOMIC DETAILS");
    line("");
    out += "Planetary Demand: ";
    general(r.PlanetaryDemand);
    line(" RA");
    out += "Resource Trade: ";
    general(r.ResourceTrade);
    line(r.TradeBalanceLabel);
    out += "Base Gross World Product: ";
    money(r.BaseGrossWorldProduct);
    line(" RU");
    out += "Finished Goods Trade Multiplier: ";
    AppendMultiplier(out, r.FinishedGoodsTradeMultiplier, separators);
    line("");
    out += "Interstellar Demand Multiplier: ";
    general(r.InterstellarDemandMultiplier);
    line("");
    out += "Final Gross World Product: ";
    money(r.FinalGrossWorldProduct);
    line(" RU");
    out += "Taxation Rate: ";
    money(r.TaxationRate);
    line("%");
    out += "Government Budget: ";
    money(r.GovernmentBudget);
    line(" RU");
    out += "Civilian Expenses: ";
    money(r.CivilianExpenses);
    line(" RU");
    line("");
    line(kCreatedUsingLine);
    for (std::size_t i = 0; i + 1 < kNoticeLines.size(); ++i) {
        line("");
        line(kNoticeLines[i]);
    }
    line("");
    out += kNoticeLines.back();  // the last line has no line break after it
    return out;
}

}  // namespace kolvane
