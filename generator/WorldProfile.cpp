/*
 * Converts the profile between the digit texts the window's lists hold and the numbers the rules
 * read. The offered digits of a field run from "0" up to its highest, and each is checked by
 * converting it with ConversionA and comparing against that highest. A chosen text is stored into
 * a WorldProfile, which ConvertProfile later turns into ProfileValues. FieldValue reaches a
 * ProfileValues member by its index through a table of member pointers in input order, so callers
 * can loop over the seven fields.
 */
#include "generator/WorldProfile.h"

#include "generator/ProfileDigit.h"

#include <stdexcept>

namespace kolvane {
namespace {

// The fields of ProfileValues in input order.
constexpr std::array<int ProfileValues::*, kProfileFieldCount> kValueFields = {
    &ProfileValues::Population, &ProfileValues::Government,           &ProfileValues::LawLevel,
    &ProfileValues::TechLevel,  &ProfileValues::PopulationMultiplier, &ProfileValues::PlanetoidBelts,
    &ProfileValues::GasGiants};

}  // namespace

// The loop includes the highest value, so gas giants (highest 5) yields six texts, "0" through
// "5"; a field of 7 or more makes kProfileFields.at throw std::out_of_range.
std::vector<std::string> OfferedDigits(std::size_t field) {
    std::vector<std::string> digits;
    for (int value = 0; value <= kProfileFields.at(field).highest; ++value) {
        digits.emplace_back(1, DigitChar(value));
    }
    return digits;
}

bool IsOffered(std::size_t field, std::string_view text) {
    const auto value = ConversionA(text);
    // The field bound is tested before kProfileFields is indexed, so a field of 7 or more returns
    // false instead of reading past the array.
    return field < kProfileFieldCount && value && *value <= kProfileFields[field].highest;
}

void SetProfileField(WorldProfile& profile, std::size_t field, std::string_view text) {
    // The last three fields only offer 0-9, so their digit is their decimal value.
    const auto number = [&] { return ConversionA(text).value_or(0); };
    // Fields 0-3 keep the chosen text as it is, fields 4-6 keep its converted number (0 if it does
    // not convert), and any other index throws.
    switch (field) {
        case 0:
            profile.Population = text;
            break;
        case 1:
            profile.Government = text;
            break;
        case 2:
            profile.LawLevel = text;
            break;
        case 3:
            profile.TechLevel = text;
            break;
        case 4:
            profile.PopulationMultiplier = number();
            break;
        case 5:
            profile.PlanetoidBelts = number();
            break;
        case 6:
            profile.GasGiants = number();
            break;
        default:
            throw std::out_of_range("profile field index");
    }
}

ProfileValues ConvertProfile(const WorldProfile& profile) {
    return {ConversionA(profile.Population).value_or(0),
            ConversionA(profile.Government).value_or(0),
            ConversionA(profile.LawLevel).value_or(0),
            ConversionA(profile.TechLevel).value_or(0),
            profile.PopulationMultiplier,
            profile.PlanetoidBelts,
            profile.GasGiants};
}

// kValueFields.at throws std::out_of_range for a field of 7 or more, in both overloads.
int& FieldValue(ProfileValues& values, std::size_t field) {
    return values.*kValueFields.at(field);
}

int FieldValue(const ProfileValues& values, std::size_t field) {
    return values.*kValueFields.at(field);
}

}  // namespace kolvane
