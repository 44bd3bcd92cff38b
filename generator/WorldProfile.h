#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kolvane {

// The seven values of a world as numbers, in the order the referee enters
// them: what the rules read.
struct ProfileValues {
    int Population = 0;
    int Government = 0;
    int LawLevel = 0;
    int TechLevel = 0;
    int PopulationMultiplier = 0;
    int PlanetoidBelts = 0;
    int GasGiants = 0;

    friend bool operator==(const ProfileValues&, const ProfileValues&) = default;
};

// The seven values as the window's lists hand them over.
struct WorldProfile {
    // Held as the text of the chosen digit; the generation run converts them.
    std::string Population;
    std::string Government;
    std::string LawLevel;
    std::string TechLevel;
    // Decimal numerals that the rules use directly.
    int PopulationMultiplier = 0;
    int PlanetoidBelts = 0;
    int GasGiants = 0;
    // Numeric values of the four digit fields, filled by the generation run
    // and kept with the profile until it is reset.
    int PopulationValue = 0;
    int GovernmentValue = 0;
    int LawLevelValue = 0;
    int TechLevelValue = 0;

    void Reset() { *this = WorldProfile{}; }
    friend bool operator==(const WorldProfile&, const WorldProfile&) = default;
};

// One of the seven inputs: which digits it offers ("0" up to its highest).
struct ProfileField {
    std::string_view name;  // lower-case, for messages: "law level"
    int highest;            // 0-based value of the last digit offered
};

inline constexpr std::size_t kProfileFieldCount = 7;
inline constexpr std::array<ProfileField, kProfileFieldCount> kProfileFields = {{
    {"population", 10},
    {"government", 13},
    {"law level", 10},
    {"tech level", 15},
    {"population multiplier", 9},
    {"planetoid belts", 3},
    {"gas giants", 5},
}};

// The digits a field offers, in ascending order: "0", "1", ... .
std::vector<std::string> OfferedDigits(std::size_t field);

// Whether text is one of the digits the field offers.
bool IsOffered(std::size_t field, std::string_view text);

// Stores an offered digit's text into the field (0-6). The last three fields
// are decimal numerals and are stored as numbers.
void SetProfileField(WorldProfile& profile, std::size_t field, std::string_view text);

// The entered texts read as numbers; a text that is no digit reads as 0.
ProfileValues ConvertProfile(const WorldProfile& profile);

// The value of one field (0-6) of the numbers.
int& FieldValue(ProfileValues& values, std::size_t field);
int FieldValue(const ProfileValues& values, std::size_t field);

}  // namespace kolvane
