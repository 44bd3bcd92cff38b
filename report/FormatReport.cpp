#include "report/FormatReport.h"

#include <cstring>
#include <vector>

namespace kolvane {
namespace {

// The report is built in one buffer and copied into its string once: the
// command line formats a million of them in a batch.
class ReportWriter {
public:
    ReportWriter(const NumberSeparators& separators, std::string_view lineBreak)
        : separators_(separators), lineBreak_(lineBreak), shortBreak_(lineBreak.size() <= 2) {
        if (shortBreak_) std::memcpy(breakBytes_, lineBreak.data(), lineBreak.size());
    }

    // Inlined so that the copies of the fixed labels have known lengths.
    [[gnu::always_inline]] ReportWriter& Text(std::string_view text) {
        if (text.empty()) return *this;  // an empty view may carry no pointer at all
        Reserve(text.size());
        std::memcpy(end_, text.data(), text.size());
        end_ += text.size();
        return *this;
    }
    [[gnu::always_inline]] ReportWriter& Line(std::string_view text = {}) { return Text(text).Break(); }
    // A digit of the record: one character, or none before a run fills it.
    [[gnu::always_inline]] ReportWriter& Digit(const ProfileDigit& digit) {
        const std::string_view text = digit.View();
        Reserve(1);
        *end_ = text.empty() ? '\0' : text.front();
        end_ += text.size();
        return Break();
    }
    ReportWriter& General(double value) { return Number(WriteGeneral, value); }
    ReportWriter& Money(double value) { return Number(WriteMoney, value); }
    ReportWriter& Multiplier(double value) { return Number(WriteMultiplier, value); }

    std::string Result() const { return {begin_, end_}; }

private:
    using NumberWriter = char* (*)(char*, double, const NumberSeparators&);

    // CR LF or LF, the usual breaks, as two bytes copied whole.
    [[gnu::always_inline]] ReportWriter& Break() {
        if (!shortBreak_) return Text(lineBreak_);
        Reserve(2);
        std::memcpy(end_, breakBytes_, 2);
        end_ += lineBreak_.size();
        return *this;
    }

    ReportWriter& Number(NumberWriter write, double value) {
        Reserve(kMaxNumberText);
        end_ = write(end_, value, separators_);
        return *this;
    }
    // A report with ordinary figures fits the fixed buffer; an unusually long
    // line break or huge numbers move it to the heap.
    void Reserve(std::size_t more) {
        if (static_cast<std::size_t>(end_ - begin_) + more > capacity_) Grow(more);
    }
    [[gnu::noinline]] void Grow(std::size_t more) {
        const auto used = static_cast<std::size_t>(end_ - begin_);
        std::vector<char> larger(2 * (used + more));
        std::memcpy(larger.data(), begin_, used);
        heap_.swap(larger);
        begin_ = heap_.data();
        end_ = begin_ + used;
        capacity_ = heap_.size();
    }

    const NumberSeparators& separators_;
    std::string_view lineBreak_;
    bool shortBreak_;
    char breakBytes_[2] = {};
    char buffer_[4096];
    std::vector<char> heap_;
    char* begin_ = buffer_;
    char* end_ = buffer_;
    std::size_t capacity_ = sizeof buffer_;
};

// The fixed lines after the figures: a blank, the "Created using" line and
// the four notices, each after a blank; no line break after the last.
std::string ReportClosing(std::string_view lineBreak) {
    std::string closing(lineBreak);
    closing.append(kCreatedUsingLine);
    for (const auto notice : kNoticeLines) closing.append(lineBreak).append(lineBreak).append(notice);
    return closing;
}

const std::string& ReportClosing() {
    static const std::string closing = ReportClosing(kReportLineBreak);
    return closing;
}

}  // namespace

EconomyReport FormatReport(const EconomyRecord& r, const NumberSeparators& separators, std::string_view lineBreak) {
    ReportWriter out(separators, lineBreak);
    out.Line("ECONOMIC EXTENSIONS").Line();
    out.Text("Resources: ").Digit(r.ResourcesDigit);
    out.Text("Labor: ").Digit(r.LaborDigit);
    out.Text("Infrastructure: ").Digit(r.InfrastructureDigit);
    out.Text("Culture: ").Digit(r.CultureDigit);
    out.Line();
    out.Line("ECONOMIC DETAILS").Line();
    out.Text("Planetary Demand: ").General(r.PlanetaryDemand).Line(" RA");
    // The label brings its own leading blank.
    out.Text("Resource Trade: ").General(r.ResourceTrade).Line(r.TradeBalanceLabel);
    out.Text("Base Gross World Product: ").Money(r.BaseGrossWorldProduct).Line(" RU");
    out.Text("Finished Goods Trade Multiplier: ").Multiplier(r.FinishedGoodsTradeMultiplier).Line();
    out.Text("Interstellar Demand Multiplier: ").General(r.InterstellarDemandMultiplier).Line();
    out.Text("Final Gross World Product: ").Money(r.FinalGrossWorldProduct).Line(" RU");
    out.Text("Taxation Rate: ").Money(r.TaxationRate).Line("%");
    out.Text("Government Budget: ").Money(r.GovernmentBudget).Line(" RU");
    out.Text("Civilian Expenses: ").Money(r.CivilianExpenses).Line(" RU");
    if (lineBreak == kReportLineBreak) {
        out.Text(ReportClosing());
    } else {
        out.Text(ReportClosing(lineBreak));
    }
    return out.Result();
}

}  // namespace kolvane
