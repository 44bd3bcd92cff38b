/*
 * Turns a table's worlds and their economy records into a HexMap. MakeHexMap reads each row's
 * place, builds a MapWorld for every world that has one and collects the names of those that do
 * not. Once every world is in, NumberSlots spreads the worlds that share a hex, ScaleOf picks the
 * scale's kind and ends from all the values, and TicksOf labels that scale; each step needs the
 * one before it. MapScale turns a value or a word into a colour through ScaleColour, and HexMap's
 * methods build the hover text and the summary from the finished map.
 */
#include "charts/HexMap.h"

#include "charts/ColourScale.h"
#include "charts/QtText.h"
#include "generator/MessageText.h"
#include "generator/RecordFields.h"
#include "report/FigureForm.h"

#include <algorithm>
#include <cmath>

namespace kolvane {
namespace {

// The best starport a world has (A before B before C before D), "X" for none.
QString BestStarport(const StarportSet& starports) {
    // Returns on the first type the set holds, so an empty set falls through to "X".
    for (std::size_t type = 0; type < kStarportTypeCount; ++type) {
        if (starports.HasIndex(type)) return QtText(kStarportTypeNames[type]);
    }
    return QStringLiteral("X");
}

// A numeric field is read through its member pointer. A text field counts by its first character's
// digit value: empty text is 0, and a negative DigitValue is raised to 0.
double NumberOf(const RecordField& field, const EconomyRecord& record) {
    if (field.IsNumber()) return record.*field.number;
    const std::string_view digit = FieldText(field, record);
    return digit.empty() ? 0.0 : static_cast<double>(std::max(0, DigitValue(digit.front())));
}

QString ValueText(const RecordField& field, const EconomyRecord& record, const NumberSeparators& separators) {
    if (!field.IsNumber()) return QtText(FieldText(field, record));
    return QtText(FormatInForm(record.*field.number, ReportFormOf(field.number), separators));
}

MapScale ScaleOf(const RecordField& field, std::size_t index, const std::vector<MapWorld>& worlds) {
    MapScale scale;
    scale.figure = FigureName(index);
    // The scale holds each distinct word once, sorted, so a word's colour follows the sorted order
    // and not the order in which worlds show it.
    if (field.kind == FieldKind::Label) {
        scale.kind = MapScale::Kind::Categories;
        for (const MapWorld& world : worlds) {
            if (!scale.categories.contains(world.category)) scale.categories << world.category;
        }
        scale.categories.sort();
        return scale;
    }
    std::vector<double> values;
    values.reserve(worlds.size());
    for (const MapWorld& world : worlds) values.push_back(world.value);
    // A log scale leaves out every value of zero or less and only flags that zeros exist, so low
    // becomes the lowest positive value. A linear scale takes every value. With no worlds, low and
    // high both stay 0.
    scale.kind = WantsLogScale(values) ? MapScale::Kind::Log : MapScale::Kind::Linear;
    bool first = true;
    for (const double value : values) {
        if (scale.kind == MapScale::Kind::Log && value <= 0) {
            scale.zeros = true;
            continue;
        }
        scale.low = first ? value : std::min(scale.low, value);
        scale.high = first ? value : std::max(scale.high, value);
        first = false;
    }
    return scale;
}

// A log scale's decades; a linear scale's ends and middle, in the figure's
// own form. A drawing leaves out a label that would run into the one before.
std::vector<MapTick> TicksOf(const MapScale& scale, const RecordField& field, const NumberSeparators& separators) {
    std::vector<MapTick> ticks;
    if (scale.kind == MapScale::Kind::Log) {
        if (scale.high <= 0) return ticks;
        // The epsilon keeps an end that lies on a power of ten on that decade when log10 comes out
        // a hair off. For example, low 3 and high 4500 give decades 1 to 3, which are ticks at 10,
        // 100 and 1,000.
        const int first = static_cast<int>(std::ceil(std::log10(scale.low) - 1e-9));
        const int last = static_cast<int>(std::floor(std::log10(scale.high) + 1e-9));
        for (int decade = first; decade <= last; ++decade) {
            ticks.push_back({scale.ShareOf(std::pow(10.0, decade)), DecadeLabel(decade, separators)});
        }
        return ticks;
    }
    if (scale.kind != MapScale::Kind::Linear) return ticks;
    const auto text = [&](double value) {
        // A digit field has no report form, so its labels use the general format.
        if (!field.IsNumber()) return QtText(FormatGeneral(value, separators));
        return QtText(FormatInForm(value, ReportFormOf(field.number), separators));
    };
    ticks.push_back({0, text(scale.low)});
    // When both ends are equal, the scale gets a single tick at the bar's left end.
    if (scale.high > scale.low) {
        ticks.push_back({0.5, text((scale.low + scale.high) / 2)});
        ticks.push_back({1, text(scale.high)});
    }
    return ticks;
}

// Spreads the worlds that share a hex side by side, in the table's order.
void NumberSlots(std::vector<MapWorld>& worlds) {
    std::vector<MapWorld*> byPlace;
    byPlace.reserve(worlds.size());
    for (MapWorld& world : worlds) byPlace.push_back(&world);
    // The sort works on pointers and is stable, so worlds in one hex keep the table's order.
    std::stable_sort(byPlace.begin(), byPlace.end(),
                     [](const MapWorld* a, const MapWorld* b) { return a->place < b->place; });
    // Each run of equal places gets slots 0 to n-1 and sharing n. Three worlds at 0303 get slots
    // 0, 1 and 2, each with sharing 3.
    for (std::size_t start = 0; start < byPlace.size();) {
        std::size_t end = start;
        while (end < byPlace.size() && byPlace[end]->place == byPlace[start]->place) ++end;
        for (std::size_t i = start; i < end; ++i) {
            byPlace[i]->slot = static_cast<int>(i - start);
            byPlace[i]->sharing = static_cast<int>(end - start);
        }
        start = end;
    }
}

}  // namespace

// A log share is the value's distance from low in decades over the span in decades: low 10, high
// 1,000 and value 100 give (2 - 1) / (3 - 1) = 0.5. Equal ends put every value at the middle. A
// linear value outside the ends gives a share outside 0 to 1, which ScaleColour clamps.
double MapScale::ShareOf(double value) const {
    if (kind == Kind::Log) {
        if (value <= 0 || low <= 0) return 0;
        if (high <= low) return 0.5;
        return (std::log10(value) - std::log10(low)) / (std::log10(high) - std::log10(low));
    }
    if (high <= low) return 0.5;
    return (value - low) / (high - low);
}

QColor MapScale::ColourOf(double value) const {
    if (kind == Kind::Log && value <= 0) return ZeroMarkColour();
    return ScaleColour(ShareOf(value));
}

QColor MapScale::ColourOf(const QString& category) const {
    const qsizetype at = categories.indexOf(category);
    // A word that is not on the scale gets the zero mark's colour rather than one of the scale's
    // colours.
    if (at < 0) return ZeroMarkColour();
    // Two words take colours well apart, short of the scale's darkest end, so a name over a mark stays legible.
    const double share = categories.size() == 1
                             ? 0.5
                             : 0.15 + 0.8 * static_cast<double>(at) / static_cast<double>(categories.size() - 1);
    // With three words the shares are 0.15, 0.55 and 0.95; a lone word takes 0.5.
    return ScaleColour(share);
}

QColor ZeroMarkColour() {
    return {0xff, 0xff, 0xff};
}

QColor HexMap::ColourOf(const MapWorld& world) const {
    return scale.kind == MapScale::Kind::Categories ? scale.ColourOf(world.category) : scale.ColourOf(world.value);
}

QString HexMap::HoverText(const MapWorld& world) const {
    return QStringLiteral("%1 (%2), starport %3: %4 %5")
        .arg(world.name, QtText(world.place.Text()), world.starport, scale.figure.toLower(), world.valueText);
}

// Each arg fills the lowest remaining placeholder in turn. The aside's title and its lines, joined
// by semicolons, follow the first sentence.
QString HexMap::Summary() const {
    QString text = QStringLiteral("Map of %1 %2 on a %3 by %4 grid of hexes, coloured by %5")
                       .arg(worlds.size())
                       .arg(worlds.size() == 1 ? QStringLiteral("world") : QStringLiteral("worlds"))
                       .arg(columns)
                       .arg(rows)
                       .arg(scale.figure.toLower());
    if (scale.kind == MapScale::Kind::Log) text += QStringLiteral(" on a log scale");
    text += QLatin1Char('.');
    if (!aside.isEmpty())
        text += QLatin1Char(' ') + asideTitle + QStringLiteral(": ") + aside.join(QStringLiteral("; "));
    return text;
}

// The index is the entry's offset within kRecordFields, which is correct only if FieldOf returns a
// reference into that array.
std::size_t DefaultMapField() {
    return static_cast<std::size_t>(&FieldOf(&EconomyRecord::FinalGrossWorldProduct) - kRecordFields.data());
}

QString FigureName(std::size_t field) {
    const RecordField& shown = kRecordFields[field];
    if (shown.kind == FieldKind::Label) return QStringLiteral("Trade balance");
    // "FinalGrossWorldProduct": a word at each capital.
    QString name;
    // Every capital after the first character becomes a space and its lower case, so a run of
    // capitals is split letter by letter.
    for (const char c : shown.name) {
        if (std::isupper(static_cast<unsigned char>(c)) && !name.isEmpty()) {
            name += QLatin1Char(' ') + QChar::fromLatin1(static_cast<char>(std::tolower(c)));
        } else {
            name += QChar::fromLatin1(c);
        }
    }
    return name;
}

HexMap MakeHexMap(const std::vector<MapInput>& inputs, std::size_t placeColumn, std::string_view columnName,
                  std::size_t field, const NumberSeparators& separators, MapReader reader,
                  const ProblemWording& wording) {
    const RecordField& shown = kRecordFields[field];
    std::vector<PlaceRow> rows;
    rows.reserve(inputs.size());
    for (const MapInput& input : inputs) {
        const auto& cells = input.world->cells;
        // A row with fewer cells than placeColumn gets an empty cell, which ReadPlaces treats as a
        // missing place. The loop below reads places.places[i] for inputs[i], so the two line up
        // index for index.
        rows.push_back(
            {.number = input.number,
             .name = input.world->name,
             .cell = placeColumn < cells.size() ? std::string_view(cells[placeColumn]) : std::string_view()});
    }
    const TablePlaces places = ReadPlaces(rows, columnName);

    HexMap map;
    QStringList unplacedNames;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const InputWorld& world = *inputs[i].world;
        const QString name = QtText(world.name.empty() ? ProfileText(world.world.profile) : world.name);
        if (!places.places[i]) {
            unplacedNames << name;
            continue;
        }
        MapWorld placed{.index = inputs[i].index,
                        .place = *places.places[i],
                        .name = name,
                        .starport = BestStarport(world.world.starports),
                        .value = NumberOf(shown, *inputs[i].record),
                        .category = shown.IsNumber() ? QString() : QtText(FieldText(shown, *inputs[i].record)),
                        .valueText = ValueText(shown, *inputs[i].record, separators)};
        // One world outside the first subsector is enough to make the map a full sector; otherwise
        // it keeps the subsector size.
        if (!InFirstSubsector(placed.place)) {
            map.columns = kSectorColumns;
            map.rows = kSectorRows;
        }
        map.worlds.push_back(std::move(placed));
    }
    // FieldText filled the category for every non-numeric field above. A Digit field is shown on a
    // numeric scale from NumberOf's value instead.
    if (shown.kind == FieldKind::Digit) {
        // A digit is shown by its value.
        for (MapWorld& world : map.worlds) world.category.clear();
    }
    NumberSlots(map.worlds);
    map.scale = ScaleOf(shown, field, map.worlds);
    map.scale.ticks = TicksOf(map.scale, shown, separators);
    // The referee's aside lists every place problem and every shared hex. The players' aside is
    // one line of unplaced names, and it stays empty when every world has a place.
    if (reader == MapReader::Referee) {
        map.asideTitle = QStringLiteral("Problems with places");
        for (const InputProblem& problem : places.problems) map.aside << wording(problem);
        for (const InputProblem& problem : places.shared) map.aside << wording(problem);
    } else if (!unplacedNames.isEmpty()) {
        map.asideTitle = QStringLiteral("Not on the map");
        map.aside << unplacedNames.join(QStringLiteral(", "));
    }
    return map;
}

}  // namespace kolvane
