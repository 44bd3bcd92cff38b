/*
 * Renders each run as one JSON line from a single ordered object whose keys are all created once,
 * in a fixed order, by the constructor. The constructor also keeps pointers to the dice value and
 * to each record field's value. StartWorld sets the keys that hold for every run of a world, and
 * Write then overwrites only the per-run values through those pointers and dumps the whole object.
 * The calls go in order: StartWorld once per world, then Write once per result.
 */
#include "cli/JsonWriter.h"

#include "cli/NumberText.h"
#include "generator/RecordFields.h"

#include <cstdint>

namespace kolvane {
namespace {

// Collects, in index order, the name of each member the set holds; a set holding nothing gives an
// empty JSON array.
template <typename Set, typename Names>
nlohmann::ordered_json NameArray(const Set& set, const Names& names) {
    auto array = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < Set::size(); ++i) {
        if (set.HasIndex(i)) array.push_back(names[i]);
    }
    return array;
}

}  // namespace

// Ties the header's 30-slot fields_ array to the record's field count, so adding or removing a
// field fails to compile until the array is resized.
static_assert(kRecordFieldCount == 30, "JsonWriter keeps one slot per record field");

nlohmann::ordered_json JsonNumber(double value) {
    // IsPlainInteger allows only whole values below 2^53 in size, so the cast is exact: 10.0
    // becomes 10 and -0.0 becomes 0, while 0.5 stays a double.
    if (IsPlainInteger(value)) return static_cast<std::int64_t>(value);
    return value;
}

JsonWriter::JsonWriter() {
    object_ = nlohmann::ordered_json::object();
    // Every key gets a null slot here, so the insertion order seen in the output is fixed before
    // any run.
    for (const auto key : kWorldKeys) object_[std::string(key)] = nullptr;
    for (const auto& field : kRecordFields) object_[std::string(field.key)] = nullptr;
    // No key is added after this point, so the slots stay where they are.
    dice_ = &object_["dice"];
    for (std::size_t i = 0; i < kRecordFieldCount; ++i) fields_[i] = &object_[std::string(kRecordFields[i].key)];
}

void JsonWriter::StartWorld(const InputWorld& input) {
    const World& world = input.world;
    // An empty name is written as JSON null, not as "".
    if (input.name.empty()) {
        object_["name"] = nullptr;
    } else {
        object_["name"] = input.name;
    }
    object_["profile"] = ProfileText(world.profile);
    object_["tradeCodes"] = NameArray(world.codes, kTradeCodeNames);
    object_["starports"] = NameArray(world.starports, kStarportTypeNames);
}

void JsonWriter::Write(std::string& out, const WorldResult& result) {
    *dice_ = result.outcome.dice;
    for (std::size_t i = 0; i < kRecordFieldCount; ++i) {
        const RecordField& field = kRecordFields[i];
        // Number fields are read through the field's pointer to a record member; every other field
        // is written as its text.
        if (field.IsNumber()) {
            *fields_[i] = JsonNumber(result.outcome.record.*field.number);
        } else {
            *fields_[i] = FieldText(field, result.outcome.record);
        }
    }
    // dump() with no indent prints the object on one line, so each run is exactly one line of
    // output.
    out += object_.dump();
    out += '\n';
}

}  // namespace kolvane
