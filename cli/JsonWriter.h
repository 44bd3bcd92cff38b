#pragma once

#include "cli/WorldWriter.h"

#include <nlohmann/json.hpp>

#include <array>

namespace kolvane {

// JSON Lines: one object per run, keys in a fixed order (the world keys, then
// the record's fields), numbers as exact JSON numbers.
class JsonWriter final : public WorldWriter {
public:
    JsonWriter();
    void StartWorld(const InputWorld& input) override;
    void Write(std::string& out, const WorldResult& result) override;

private:
    // One object reused for every run; the slots point at its values so a run
    // only overwrites them.
    nlohmann::ordered_json object_;
    nlohmann::ordered_json* dice_ = nullptr;
    std::array<nlohmann::ordered_json*, 30> fields_{};
};

// The JSON value of a number: an integer when it is whole, else a double.
nlohmann::ordered_json JsonNumber(double value);

}  // namespace kolvane
