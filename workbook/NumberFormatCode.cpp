/*
 * Renders a double as text the way a spreadsheet shows it under a number format code. ShowNumber
 * splits the code into ';' sections and reads each one into tokens. It then picks a section by its
 * condition, or by the value's sign and zero, and hands it to one of two paths. The date path runs
 * ToDateTime and CivilFromDays, then emits one piece per date token. The number path has LayOut
 * sort the tokens into integer, fraction, exponent and surrounding text, and ShowPlainNumber or
 * ShowScientific fills the placeholders. GeneralNumber is the fallback for the General code,
 * non-finite values, out-of-range dates and sections with neither placeholders nor text.
 * BuiltInFormatCode gives the code behind a numeric format id.
 */
#include "workbook/NumberFormatCode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace kolvane {
namespace {

// One piece of a format section: something that shows part of the value,
// or text shown as it is.
struct Token {
    enum class Kind {
        Literal,
        Digit,     // 0 # ?
        Point,     // the decimal point
        Exponent,  // E+ E- e+ e-, `text` holding its sign rule
        Percent,
        Comma,  // grouping between digits, or a thousands' scaling after them
        Date,   // y m d h s AM/PM and elapsed [h] [m] [s], `text` holding the letters
        General,
    };
    Kind kind;
    std::string text;
};

struct Section {
    std::vector<Token> tokens;
    std::optional<std::pair<std::string, double>> condition;  // [>=100]
    // A single date token is enough to send the whole section down the date path, even if it also
    // holds digit placeholders.
    bool IsDate() const {
        return std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == Token::Kind::Date; });
    }
};

// The cast to unsigned char keeps tolower defined for bytes above 127.
char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Compares case-insensitively; text shorter than start never matches.
bool StartsWithNoCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (Lower(text[i]) != Lower(start[i])) return false;
    }
    return true;
}

// The sections of a code: split at ';' outside quotes, brackets and escapes.
std::vector<std::string_view> SplitSections(std::string_view code) {
    // There is always at least one section, even for an empty code; a trailing ';' adds an empty
    // last section, so "0;-0;" gives three.
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    bool quoted = false;
    bool bracket = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) {
            // Inside quotes or brackets, only the closing character ends the state, so "a;b" in
            // quotes and [<;] do not split.
            quoted = c != '"';
        } else if (bracket) {
            bracket = c != ']';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '[') {
            bracket = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (c == ';') {
            sections.push_back(code.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(code.substr(start));
    return sections;
}

// What a bracket holds: an elapsed time, a currency or locale tag, a
// condition, or a colour (shown as nothing).
void ReadBracket(std::string_view inside, Section& section) {
    // An empty [] adds nothing.
    if (inside.empty()) return;
    const char first = Lower(inside.front());
    // Any run of one letter, such as [hh] or [MMM], becomes a single elapsed token, "[h]" or
    // "[m]".
    if ((first == 'h' || first == 'm' || first == 's') &&
        std::all_of(inside.begin(), inside.end(), [&](char c) { return Lower(c) == first; })) {
        section.tokens.push_back({Token::Kind::Date, "[" + std::string(1, first) + "]"});
        return;
    }
    // "[$USD-409]" shows "USD"; "[$-409]" yields an empty symbol and shows nothing.
    if (inside.front() == '$') {
        const std::string_view symbol = inside.substr(
            1, inside.find('-') == std::string_view::npos ? std::string_view::npos : inside.find('-') - 1);
        if (!symbol.empty()) section.tokens.push_back({Token::Kind::Literal, std::string(symbol)});
        return;
    }
    // "[>=100]" gives operator ">=" and limit 100; without a number after the operators no
    // condition is set. Anything else, a colour such as [Red] included, falls through and is
    // dropped.
    if (first == '<' || first == '>' || first == '=') {
        std::size_t at = 0;
        while (at < inside.size() && (inside[at] == '<' || inside[at] == '>' || inside[at] == '=')) ++at;
        char* end = nullptr;
        const std::string number(inside.substr(at));
        const double limit = std::strtod(number.c_str(), &end);
        if (end != number.c_str()) section.condition = {std::string(inside.substr(0, at)), limit};
    }
}

Section ReadSection(std::string_view text) {
    Section section;
    // Adjacent literal pieces are merged into one token, so LayOut sees, for example, " kg" as one
    // literal.
    auto literal = [&](std::string piece) {
        if (!section.tokens.empty() && section.tokens.back().kind == Token::Kind::Literal) {
            section.tokens.back().text += piece;
        } else {
            section.tokens.push_back({Token::Kind::Literal, std::move(piece)});
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char lower = Lower(c);
        if (c == '"') {
            // An unclosed quote takes the rest of the section as literal text.
            const std::size_t end = text.find('"', i + 1);
            literal(std::string(text.substr(i + 1, end == std::string_view::npos ? end : end - i - 1)));
            i = end == std::string_view::npos ? text.size() : end;
        } else if (c == '\\') {
            // A trailing lone backslash is dropped.
            if (i + 1 < text.size()) literal(std::string(1, text[++i]));
        } else if (c == '_') {
            // '_' reserves the width of the next character; that character is skipped and one
            // space is shown instead.
            ++i;
            literal(" ");
        } else if (c == '*') {
            ++i;  // a fill character: the cell's width is not known here
        } else if (c == '[') {
            // An unclosed bracket swallows the rest of the section.
            const std::size_t end = text.find(']', i);
            ReadBracket(text.substr(i + 1, end == std::string_view::npos ? end : end - i - 1), section);
            i = end == std::string_view::npos ? text.size() : end;
        } else if (StartsWithNoCase(text.substr(i), "general")) {
            section.tokens.push_back({Token::Kind::General, {}});
            // Moves 6 here and 1 in the loop, which skips all seven letters of "general".
            i += 6;
        } else if (c == '0' || c == '#' || c == '?') {
            section.tokens.push_back({Token::Kind::Digit, std::string(1, c)});
        } else if (c == '.') {
            // A point right after seconds is their fraction.
            const bool secondsBefore = !section.tokens.empty() && section.tokens.back().kind == Token::Kind::Date &&
                                       Lower(section.tokens.back().text.front()) == 's';
            // "ss.00" gives a ".00" date token; a point not followed by '0', or not after seconds,
            // is a decimal point.
            if (secondsBefore && i + 1 < text.size() && text[i + 1] == '0') {
                std::size_t end = i + 1;
                while (end < text.size() && text[end] == '0') ++end;
                section.tokens.push_back({Token::Kind::Date, std::string(text.substr(i, end - i))});
                i = end - 1;
            } else {
                section.tokens.push_back({Token::Kind::Point, "."});
            }
        } else if (c == '%') {
            section.tokens.push_back({Token::Kind::Percent, "%"});
        } else if ((c == 'E' || c == 'e') && i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) {
            section.tokens.push_back({Token::Kind::Exponent, std::string(1, text[i + 1])});
            ++i;
        } else if (StartsWithNoCase(text.substr(i), "am/pm")) {
            section.tokens.push_back({Token::Kind::Date, "AM/PM"});
            i += 4;
        } else if (StartsWithNoCase(text.substr(i), "a/p")) {
            section.tokens.push_back({Token::Kind::Date, "A/P"});
            i += 2;
        } else if (lower == 'y' || lower == 'm' || lower == 'd' || lower == 'h' || lower == 's' || lower == 'e') {
            std::size_t end = i;
            while (end < text.size() && Lower(text[end]) == lower) ++end;
            section.tokens.push_back({Token::Kind::Date, std::string(end - i, lower == 'e' ? 'y' : lower)});
            i = end - 1;
        } else if (c == '@' || c == ',') {
            // ',' is read with the digits around it; '@' shows text, not numbers.
            if (c == ',') section.tokens.push_back({Token::Kind::Comma, ","});
        } else {
            // Everything else is shown as it stands, for example '$', '(', '-' or a space.
            literal(std::string(1, c));
        }
    }
    return section;
}

// The operator comes from ReadBracket; anything other than the five listed, '=' included, tests
// equality.
bool Meets(const std::pair<std::string, double>& condition, double value) {
    const auto& [op, limit] = condition;
    if (op == "<") return value < limit;
    if (op == "<=") return value <= limit;
    if (op == ">") return value > limit;
    if (op == ">=") return value >= limit;
    if (op == "<>") return value != limit;
    return value == limit;
}

// ---- Numbers ----

std::string Trimmed(std::string digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return digits;
}

// Marks each ',' token: grouping between the integer's digits, or a
// scaling by 1000 right after them.
struct NumberLayout {
    std::vector<const Token*> integer;   // digits and literals before the point or exponent
    std::vector<const Token*> fraction;  // digits and literals after the point
    std::vector<const Token*> exponent;  // digits after E
    const Token* exponentSign = nullptr;
    // Set by the first point seen before any exponent; later points are treated as text.
    bool point = false;
    // A single ',' between integer placeholders groups the whole integer.
    bool grouping = false;
    int scale = 0;                            // thousands dropped
    int percents = 0;                         // times 100
    std::vector<const Token*> before, after;  // literals around the number
};

// Example: "#,##0.00 \"kg\"" gives integer [#,#,#,0] with grouping, a point, fraction [0,0] and
// after [" kg"]. "#,##0," instead sets scale 1, dividing by 1000.
NumberLayout LayOut(const Section& section) {
    NumberLayout layout;
    enum class Part { Before, Integer, Fraction, Exponent } part = Part::Before;
    std::size_t lastDigit = 0;
    for (std::size_t i = 0; i < section.tokens.size(); ++i) {
        // Tokens past the last digit placeholder go to `after`, so text written after the fraction
        // prints after the whole number.
        if (section.tokens[i].kind == Token::Kind::Digit) lastDigit = i;
    }
    for (std::size_t i = 0; i < section.tokens.size(); ++i) {
        const Token& token = section.tokens[i];
        switch (token.kind) {
            case Token::Kind::Digit:
                // The first placeholder starts the integer part; placeholders after E count toward
                // the exponent's width.
                if (part == Part::Before) part = Part::Integer;
                (part == Part::Integer    ? layout.integer
                 : part == Part::Fraction ? layout.fraction
                                          : layout.exponent)
                    .push_back(&token);
                break;
            case Token::Kind::Point:
                // A second point, or a point after E, is kept as text.
                if (part == Part::Exponent || part == Part::Fraction) {
                    (i > lastDigit ? layout.after : layout.fraction).push_back(&token);
                } else {
                    layout.point = true;
                    part = Part::Fraction;
                }
                break;
            case Token::Kind::Exponent:
                layout.exponentSign = &token;
                part = Part::Exponent;
                break;
            case Token::Kind::Percent:
                // Each '%' multiplies by 100, and the sign itself prints before or after the
                // number.
                ++layout.percents;
                (part == Part::Before ? layout.before : layout.after).push_back(&token);
                break;
            case Token::Kind::Comma:
            case Token::Kind::Literal:
                // A comma followed directly by a placeholder means grouping; one at the end of the
                // integer, as in "0,", means dividing by 1000.
                if (token.kind == Token::Kind::Comma && part == Part::Integer) {
                    const bool digitFollows =
                        i + 1 < section.tokens.size() && section.tokens[i + 1].kind == Token::Kind::Digit;
                    if (digitFollows) {
                        layout.grouping = true;
                    } else {
                        ++layout.scale;
                    }
                } else if (token.kind == Token::Kind::Comma && part == Part::Fraction && i > lastDigit) {
                    ++layout.scale;
                } else if (part == Part::Before) {
                    layout.before.push_back(&token);
                } else if (i > lastDigit) {
                    layout.after.push_back(&token);
                } else {
                    (part == Part::Integer ? layout.integer : layout.fraction).push_back(&token);
                }
                break;
            default:
                break;
        }
    }
    return layout;
}

// With which left as '\0' every placeholder counts; otherwise only placeholders of that character.
std::size_t CountDigits(const std::vector<const Token*>& tokens, char which = '\0') {
    return static_cast<std::size_t>(std::count_if(tokens.begin(), tokens.end(), [&](const Token* token) {
        return token->kind == Token::Kind::Digit && (which == '\0' || token->text.front() == which);
    }));
}

// The integer's digits placed from the right into the placeholders, the
// leftmost taking all that remain; a '0' shows a zero where no digit is
// left, a '?' a blank, a '#' nothing.
std::string FillInteger(const std::vector<const Token*>& tokens, std::string digits, bool grouping) {
    const std::size_t placeholders = CountDigits(tokens);
    std::size_t seen = 0;
    std::vector<std::string> pieces(tokens.size());
    for (std::size_t i = tokens.size(); i-- > 0;) {
        const Token& token = *tokens[i];
        if (token.kind != Token::Kind::Digit) {
            pieces[i] = token.text;
            continue;
        }
        ++seen;
        if (seen == placeholders) {
            // The leftmost placeholder takes every remaining digit, so a value wider than the
            // format loses none.
            pieces[i] = digits.empty() ? (token.text == "0" ? "0" : token.text == "?" ? " " : "") : digits;
            digits.clear();
        } else if (!digits.empty()) {
            pieces[i] = std::string(1, digits.back());
            digits.pop_back();
        } else {
            pieces[i] = token.text == "0" ? "0" : token.text == "?" ? " " : "";
        }
    }
    std::string text;
    for (const auto& piece : pieces) text += piece;
    if (!grouping) return text;
    // Groups of three among the digits, counted from the right.
    const auto firstDigit = text.find_first_of("0123456789");
    const auto lastDigit = text.find_last_of("0123456789");
    if (firstDigit == std::string::npos) return text;
    std::string body = text.substr(firstDigit, lastDigit - firstDigit + 1);
    // Grouping is skipped when text sits among the digits.
    if (body.find_first_not_of("0123456789") != std::string::npos) return text;
    // "1234567" gets a comma before "567" and then one before "234".
    for (std::size_t at = body.size(); at > 3; at -= 3) body.insert(at - 3, ",");
    return text.substr(0, firstDigit) + body + text.substr(lastDigit + 1);
}

// digits is the rounded fraction from snprintf, one digit per placeholder; with more than 30
// placeholders, the missing digits read as '0'.
std::string FillFraction(const std::vector<const Token*>& tokens, const std::string& digits) {
    std::string text;
    std::size_t next = 0;
    // Trailing zeros beyond the last '0' placeholder are not shown.
    std::size_t keep = 0;
    std::size_t placeholder = 0;
    for (const Token* token : tokens) {
        if (token->kind != Token::Kind::Digit) continue;
        ++placeholder;
        // keep ends up at the last placeholder that must print: any '0', or any placeholder
        // holding a nonzero digit. Under "0.0#", digits "50" give keep 1 and show "5"; under
        // "0.##", "05" gives keep 2 and shows "05".
        if (token->text == "0" || (placeholder <= digits.size() && digits[placeholder - 1] != '0')) keep = placeholder;
    }
    // A nonzero digit after a zero keeps the zeros before it.
    placeholder = 0;
    for (const Token* token : tokens) {
        if (token->kind != Token::Kind::Digit) {
            text += token->text;
            continue;
        }
        ++placeholder;
        const char digit = next < digits.size() ? digits[next++] : '0';
        if (placeholder <= keep) {
            text += digit;
        } else if (token->text == "?") {
            // A '?' beyond keep becomes a space so points stay aligned; a '#' shows nothing.
            text += ' ';
        }
    }
    return text;
}

std::string ShowPlainNumber(double value, const NumberLayout& layout, bool withSign) {
    // Past 30 decimals a double has no digits left to show.
    const std::size_t decimals = std::min<std::size_t>(CountDigits(layout.fraction), 30);
    // The largest finite double prints with 309 integer digits, so with 30 decimals and the point
    // it stays under 400 characters.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(decimals), std::fabs(value));
    std::string text(buffer);
    const auto point = text.find('.');
    std::string integer = point == std::string::npos ? text : text.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    // An integer part of 0 is emptied, so '#' shows nothing and '0' shows a zero: "#.00" turns 0.5
    // into ".50".
    if (integer == "0") integer.clear();
    // A value that rounds to zero loses its minus: -0.004 under "0.00" shows "0.00".
    const bool zero = integer.empty() && Trimmed(fraction).empty();
    std::string shown = FillInteger(layout.integer, integer, layout.grouping);
    if (layout.point) shown += "." + FillFraction(layout.fraction, fraction);
    return (withSign && value < 0 && !zero ? "-" : "") + shown;
}

// Under "0.00E+00", 12345 gives exponent 4 and mantissa 1.2345, shown as "1.23E+04". Under
// "##0.0E+0", the exponent is rounded down to a multiple of 3, giving "12.3E+3".
std::string ShowScientific(double value, const NumberLayout& layout, bool withSign) {
    const std::size_t integerDigits = std::max<std::size_t>(1, CountDigits(layout.integer));
    const std::size_t decimals = CountDigits(layout.fraction);
    const double size = std::fabs(value);
    int exponent = size == 0 ? 0 : static_cast<int>(std::floor(std::log10(size)));
    // With '#' among several integer places the exponent steps by their count
    // (engineering notation); otherwise the mantissa fills the '0's.
    if (integerDigits > 1 && CountDigits(layout.integer, '#') > 0) {
        const int step = static_cast<int>(integerDigits);
        exponent = static_cast<int>(std::floor(static_cast<double>(exponent) / step)) * step;
    } else {
        // With several '0' integer places the mantissa fills them: "00.0E+0" turns 12345 into
        // exponent 3 and mantissa 12.345.
        exponent -= static_cast<int>(integerDigits) - 1;
    }
    double mantissa = size == 0 ? 0 : size / std::pow(10.0, exponent);
    // Rounding may carry the mantissa into another power of ten.
    const double rounded = std::round(mantissa * std::pow(10.0, static_cast<double>(decimals)));
    // 9.996 under "0.00E+00" rounds to 1000 hundredths, which is 10^3, so the mantissa becomes
    // 0.9996, printed as "1.00", and the exponent becomes 1.
    if (rounded >= std::pow(10.0, static_cast<double>(integerDigits + decimals)) && size != 0) {
        mantissa /= 10;
        ++exponent;
    }
    NumberLayout plain = layout;
    // The mantissa is shown without a sign; the value's own minus is added in front of the whole
    // result.
    std::string shown = ShowPlainNumber(mantissa, plain, false);
    shown += 'E';
    if (exponent < 0) {
        shown += '-';
    } else if (layout.exponentSign->text == "+") {
        shown += '+';
    }
    std::string digits = std::to_string(std::abs(exponent));
    const std::size_t width = CountDigits(layout.exponent);
    // The exponent is padded to the number of its placeholders, never cut: 4 under "E+00" shows
    // "04".
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return (withSign && value < 0 ? "-" : "") + shown + digits;
}

std::string ShowNumberSection(double value, const Section& section, bool withSign) {
    const NumberLayout layout = LayOut(section);
    // "0.0%" turns 0.256 into 25.6; "#,##0," turns 1234567 into 1234.567, which shows "1,235".
    const double shown = value * std::pow(100.0, layout.percents) / std::pow(1000.0, layout.scale);
    // Scaled past what a double holds, or to nothing: no digits to lay out.
    if (!std::isfinite(shown)) return GeneralNumber(shown);
    std::string text;
    for (const Token* token : layout.before) text += token->text;
    const bool general = std::any_of(section.tokens.begin(), section.tokens.end(),
                                     [](const Token& t) { return t.kind == Token::Kind::General; });
    // A section of text alone, such as "\"none\"", shows only its text. A section with no
    // placeholders and no text, an empty section included, shows the value in General form.
    if (general || (layout.integer.empty() && layout.fraction.empty())) {
        if (general || layout.before.empty()) {
            text += withSign || shown >= 0 ? GeneralNumber(shown) : GeneralNumber(std::fabs(shown));
        }
    } else if (layout.exponentSign) {
        text += ShowScientific(shown, layout, withSign);
    } else {
        text += ShowPlainNumber(shown, layout, withSign);
    }
    for (const Token* token : layout.after) text += token->text;
    return text;
}

// ---- Dates ----

constexpr std::array<std::string_view, 12> kMonths = {"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};
// Indexed by weekday, with 0 for Sunday, as ToDateTime computes it.
constexpr std::array<std::string_view, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};

struct DateTime {
    // month runs 1 to 12 and weekday 0 to 6; hour stays below 24, since it comes from seconds
    // within one day.
    long long year, month, day, weekday;
    long long hour, minute, second;
    double secondFraction;
    double serial;
};

// Days from 1970-01-01 to a civil date and back (Howard Hinnant's algorithms).
void CivilFromDays(long long z, long long& y, long long& m, long long& d) {
    // The count is shifted to start at year 0, March 1, so the leap day falls at the end of each
    // counted year. Each era is 400 years of 146097 days.
    z += 719468;
    // The subtraction makes the division round down for days before year 0.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // The year within the era, 0 to 399, after taking out the leap days of each 4-, 100- and
    // 400-year cycle.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months counted from March as 0, so January and February are 10 and 11 and belong to the next
    // year.
    const long long mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // As a trace, 0 comes back as month 1, day 1 of the epoch year.
    if (m <= 2) ++y;
}

DateTime ToDateTime(double serial, bool date1904, int secondDecimals) {
    DateTime when{};
    when.serial = serial;
    const double unit = std::pow(10.0, secondDecimals);
    // Rounded to the shown fraction of a second.
    const double totalUnits = std::round(serial * 86400.0 * unit);
    const long long days = static_cast<long long>(std::floor(totalUnits / (86400.0 * unit)));
    const double dayUnits = totalUnits - static_cast<double>(days) * 86400.0 * unit;
    // For serial 0.75 with no decimals: 64800 units, 0 days, 64800 seconds, which is 18:00:00.
    const long long seconds = static_cast<long long>(std::floor(dayUnits / unit));
    when.secondFraction = (dayUnits - static_cast<double>(seconds) * unit) / unit;
    when.hour = seconds / 3600;
    when.minute = seconds / 60 % 60;
    when.second = seconds % 60;
    // 1899-12-30 is day -25569 from 1970; 1904-01-01 is -24107.
    long long fromEpoch = 0;
    if (date1904) {
        fromEpoch = days - 24107;
    } else if (days == 60) {
        // The day Excel counts though it never was.
        when.year = 1900;
        when.month = 2;
        when.day = 29;
        // Index 3 in kDays.
        when.weekday = 3;
        return when;
    } else {
        // Serials below 60 move up one day to make up for the counted day that never was.
        fromEpoch = (days < 60 ? days + 1 : days) - 25569;
    }
    CivilFromDays(fromEpoch, when.year, when.month, when.day);
    // Adding 7 keeps the remainder positive for days before the epoch; 4 is the epoch day's index
    // in kDays.
    when.weekday = ((fromEpoch % 7) + 7 + 4) % 7;  // 1970-01-01 was a Thursday
    return when;
}

std::string TwoDigits(long long value) {
    char buffer[32];
    // Pads to two digits; larger values print whole.
    std::snprintf(buffer, sizeof buffer, "%02lld", value);
    return buffer;
}

// Three passes: find the 12-hour and fraction-of-second settings, decide which 'm' tokens are
// minutes, then print each token.
std::string ShowDateSection(double value, const Section& section, bool date1904) {
    const auto& tokens = section.tokens;
    bool twelveHour = false;
    int secondDecimals = 0;
    for (const Token& token : tokens) {
        if (token.text == "AM/PM" || token.text == "A/P") twelveHour = true;
        if (token.kind == Token::Kind::Date && token.text.front() == '.') {
            // Spreadsheets show at most thousandths of a second.
            secondDecimals = std::min(static_cast<int>(token.text.size()) - 1, 3);
        }
    }
    const DateTime when = ToDateTime(value, date1904, secondDecimals);
    // Which 'm' are minutes: those after hours or before seconds.
    std::vector<bool> minutes(tokens.size(), false);
    std::optional<std::size_t> previous;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != Token::Kind::Date) continue;
        const char letter = tokens[i].text.front();
        if (letter == 'm' && tokens[i].text.size() <= 2 && previous &&
            (tokens[*previous].text.front() == 'h' || tokens[*previous].text == "[h]")) {
            minutes[i] = true;
        }
        // The pairing is made on reaching the seconds token, by marking the m just before it.
        if ((letter == 's' || tokens[i].text == "[s]") && previous && tokens[*previous].text.front() == 'm' &&
            tokens[*previous].text.size() <= 2) {
            minutes[*previous] = true;
        }
        // A fraction of a second does not become previous.
        if (letter != '.') previous = i;
    }
    std::string text;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        const std::string& t = token.text;
        if (token.kind != Token::Kind::Date) {
            if (token.kind == Token::Kind::Literal || token.kind == Token::Kind::Point ||
                token.kind == Token::Kind::Comma)
                text += t;
            continue;
        }
        const std::size_t n = t.size();
        if (t == "[h]") {
            // Elapsed hours are not wrapped at 24: 1.5 days shows 36.
            text += std::to_string(static_cast<long long>(std::floor(value * 24)));
        } else if (t == "[m]") {
            text += std::to_string(static_cast<long long>(std::floor(value * 1440)));
        } else if (t == "[s]") {
            text += std::to_string(static_cast<long long>(std::floor(value * 86400)));
        } else if (t == "AM/PM") {
            text += when.hour < 12 ? "AM" : "PM";
        } else if (t == "A/P") {
            text += when.hour < 12 ? "A" : "P";
        } else if (t.front() == '.') {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.*f", secondDecimals, when.secondFraction);
            // Drops the leading 0 of "0.250", leaving ".250".
            text += std::string(buffer).substr(1);
        } else if (t.front() == 'y') {
            // "yy" gives the last two digits (05 for year 2005); three or more y give the whole
            // year.
            text += n <= 2 ? TwoDigits(when.year % 100) : std::to_string(when.year);
        } else if (t.front() == 'm' && minutes[i]) {
            text += n == 1 ? std::to_string(when.minute) : TwoDigits(when.minute);
        } else if (t.front() == 'm') {
            const std::string_view name = kMonths[static_cast<std::size_t>(when.month - 1)];
            // m is the number, mm the padded number, mmm the short name, mmmmm the first letter;
            // mmmm and every other length give the full name.
            text += n == 1   ? std::to_string(when.month)
                    : n == 2 ? TwoDigits(when.month)
                    : n == 3 ? std::string(name.substr(0, 3))
                    : n == 5 ? std::string(name.substr(0, 1))
                             : std::string(name);
        } else if (t.front() == 'd') {
            const std::string_view name = kDays[static_cast<std::size_t>(when.weekday)];
            // d and dd give the day of the month; ddd the short weekday name; four or more d the
            // full name.
            text += n == 1   ? std::to_string(when.day)
                    : n == 2 ? TwoDigits(when.day)
                    : n == 3 ? std::string(name.substr(0, 3))
                             : std::string(name);
        } else if (t.front() == 'h') {
            long long hour = when.hour;
            // On a 12-hour clock, hour 0 shows 12 and hour 13 shows 1.
            if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
            text += n == 1 ? std::to_string(hour) : TwoDigits(hour);
        } else if (t.front() == 's') {
            text += n == 1 ? std::to_string(when.second) : TwoDigits(when.second);
        }
    }
    return text;
}

}  // namespace

std::string GeneralNumber(double value) {
    if (std::isnan(value)) return "#NUM!";
    if (std::isinf(value)) return value < 0 ? "-#NUM!" : "#NUM!";
    // Also catches -0, which shows "0".
    if (value == 0) return "0";
    const double size = std::fabs(value);
    // Whole numbers below 1e15 print without a point: 1234 gives "1234".
    if (size < 1e15 && std::floor(value) == value) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return buffer;
    }
    char buffer[64];
    const bool scientific = size >= 1e15 || size < 1e-9;
    // Other values get 15 significant digits: 1/3 gives "0.333333333333333". Sizes of 1e15 and up,
    // or below 1e-9, use exponent form with the trailing zeros removed.
    std::snprintf(buffer, sizeof buffer, scientific ? "%.14E" : "%.15G", value);
    std::string text(buffer);
    if (!scientific) return text;
    // "7.66000000000000E+202" as "7.66E+202".
    const auto e = text.find('E');
    std::string mantissa = text.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    std::string exponent = text.substr(e + 1);  // "+202", "-07"
    return mantissa + "E" + exponent;
}

std::string ShowNumber(double value, std::string_view formatCode, bool date1904) {
    // Only the exact word, in any case, takes this path; a longer code containing "General" goes
    // through the sections.
    const bool general = formatCode.size() == 7 && StartsWithNoCase(formatCode, "general");
    if (formatCode.empty() || general || !std::isfinite(value)) return GeneralNumber(value);
    std::vector<Section> sections;
    for (const auto piece : SplitSections(formatCode)) sections.push_back(ReadSection(piece));
    // The section for the value, and whether it shows a minus of its own.
    const Section* chosen = &sections[0];
    bool withSign = true;
    const bool conditional = sections[0].condition.has_value();
    // A value failing every condition that applies, with no further section to fall back on, stays
    // with the first section.
    if (conditional) {
        if (Meets(*sections[0].condition, value)) {
            chosen = &sections[0];
        } else if (sections.size() > 1 && (!sections[1].condition || Meets(*sections[1].condition, value))) {
            chosen = &sections[1];
            // A second section chosen by its own condition keeps the minus; one without a
            // condition shows the value unsigned.
            withSign = sections[1].condition.has_value() ? true : false;
        } else if (sections.size() > 2) {
            chosen = &sections[2];
        }
    } else if (value < 0 && sections.size() > 1) {
        chosen = &sections[1];
        withSign = false;
    } else if (value == 0 && sections.size() > 2) {
        chosen = &sections[2];
    }
    if (chosen->IsDate()) {
        // Spreadsheets know dates from 1900 (or 1904) to the end of 9999.
        constexpr double kPastLastDay = 2958466;
        // Negative serials and serials past the last day show in General form.
        if (value < 0 || value >= kPastLastDay) return GeneralNumber(value);
        return ShowDateSection(value, *chosen, date1904);
    }
    // When the section shows no minus, the number path gets the magnitude, and the section's own
    // text, such as parentheses, marks it as negative.
    return ShowNumberSection(withSign ? value : std::fabs(value), *chosen, withSign);
}

// Ids missing from the switch, such as 5 or 12, give "General". Id 49 gives "@", which ReadSection
// drops, and the empty section then shows the value in General form.
std::string_view BuiltInFormatCode(unsigned id) {
    switch (id) {
        case 1:
            return "0";
        case 2:
            return "0.00";
        case 3:
            return "#,##0";
        case 4:
            return "#,##0.00";
        case 9:
            return "0%";
        case 10:
            return "0.00%";
        case 11:
            return "0.00E+00";
        case 14:
            return "m/d/yyyy";
        case 15:
            return "d-mmm-yy";
        case 16:
            return "d-mmm";
        case 17:
            return "mmm-yy";
        case 18:
            return "h:mm AM/PM";
        case 19:
            return "h:mm:ss AM/PM";
        case 20:
            return "h:mm";
        case 21:
            return "h:mm:ss";
        case 22:
            return "m/d/yyyy h:mm";
        case 37:
            return "#,##0 ;(#,##0)";
        case 38:
            return "#,##0 ;[Red](#,##0)";
        case 39:
            return "#,##0.00;(#,##0.00)";
        case 40:
            return "#,##0.00;[Red](#,##0.00)";
        case 45:
            return "mm:ss";
        case 46:
            return "[h]:mm:ss";
        case 47:
            return "mmss.0";
        case 48:
            return "##0.0E+0";
        case 49:
            return "@";
        default:
            return "General";
    }
}

}  // namespace kolvane
