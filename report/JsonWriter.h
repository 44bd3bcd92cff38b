#pragma once

#include "generator/RecordFields.h"
#include "report/NumberText.h"
#include "report/WorldWriter.h"

#include <rapidjson/writer.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kolvane {

// A short piece of JSON text kept in a fixed room and copied whole, which is
// far cheaper than a copy of its exact length: the record's keys.
struct ShortJson {
    static constexpr std::size_t kRoom = 32;
    char text[kRoom] = {};
    std::size_t length = 0;

    // Throws std::length_error for text longer than the room.
    explicit ShortJson(std::string_view json = {});
};

// Where the JSON writer puts one line: a buffer of its own, handed to the
// output in one piece when the line is done.
class JsonLine {
public:
    using Ch = char;

    JsonLine() : buffer_(4096), next_(buffer_.data()), end_(buffer_.data() + buffer_.size()) {}
    JsonLine(const JsonLine&) = delete;
    JsonLine& operator=(const JsonLine&) = delete;

    // What the writer's streams offer: Put checks for room, PutUnsafe relies
    // on an earlier Reserve.
    void Put(char c) {
        Reserve(1);
        *next_++ = c;
    }
    void PutUnsafe(char c) { *next_++ = c; }
    void Reserve(std::size_t count) {
        if (static_cast<std::size_t>(end_ - next_) < count) Grow(count);
    }
    void Flush() {}

    // Text that is JSON already, copied as it is.
    void Append(std::string_view json) {
        if (json.empty()) return;  // an empty view may hold no pointer to copy from
        Reserve(json.size());
        std::memcpy(next_, json.data(), json.size());
        next_ += json.size();
    }
    // Appends the line to out and starts the next one.
    void MoveTo(std::string& out) {
        out.append(buffer_.data(), next_);
        next_ = buffer_.data();
    }

private:
    void Grow(std::size_t count);

    std::vector<char> buffer_;
    char* next_;
    char* end_;
};

// RapidJSON's writer finds these by the stream's type.
inline void PutReserve(JsonLine& line, std::size_t count) {
    line.Reserve(count);
}
inline void PutUnsafe(JsonLine& line, char c) {
    line.PutUnsafe(c);
}

// RapidJSON's streaming writer, checking that strings are UTF-8 (String
// returns false for one that is not), with one addition: JSON text escaped
// earlier is copied in one piece, keys included, so the same keys and world
// members are not escaped again.
class JsonLineWriter : public rapidjson::Writer<JsonLine, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator,
                                                rapidjson::kWriteValidateEncodingFlag> {
public:
    explicit JsonLineWriter(JsonLine& line) : Writer(line) {}

    // A value or, with kStringType in an object, a key.
    void Raw(std::string_view json, rapidjson::Type type) {
        Prefix(type);
        os_->Append(json);
        EndValue(true);
    }
};

// Text as a JSON string, quotes and escapes included; nothing when the text
// is not UTF-8, which JSON cannot hold.
std::optional<std::string> JsonString(std::string_view text);

// A world's members as JSON text, in kWorldMembers order: made once per
// world and copied into every object written for it.
struct WorldJson {
    struct Member {
        std::string json;  // "Regina", null, "766A500", ["Ag","Ri"]
        rapidjson::Type type = rapidjson::kNullType;
    };
    std::array<Member, kWorldMembers.size()> members;
    std::string columns;  // a table row's cells by their headers; empty for other inputs
};

// The keys of a table's columns, JSON text, in the header's order: each
// header's own text, "column N" for an empty one, and "TEXT (column N)" for
// one that repeats an earlier header, so every cell keeps its own key.
// Throws InputError (hint CarryCellsAsIs) for a header that is not UTF-8.
std::vector<std::string> JsonColumnKeys(TableHeader header);

// Throws InputError (hint CarryCellsAsIs), naming the world and the column,
// for a cell that is not UTF-8.
WorldJson MakeWorldJson(const InputWorld& input, const std::vector<std::string>& columnKeys);

// Writes the members into an open object: name, profile, tradeCodes,
// starports, and columns for a table's row.
void WriteWorldMembers(JsonLineWriter& writer, const WorldJson& world);

// A text of the program's own (a key, a digit, the balance label) as a JSON
// string; throws std::logic_error if it is not UTF-8.
std::string OwnTextJson(std::string_view key);

// JSON Lines: one object per run, keys in a fixed order (the world keys,
// with a table row's cells in "columns" after the starports, then the dice
// and the record's fields). Whole fields are JSON integers and real fields
// always have a fraction or an exponent, in the shortest form that reads back
// as exactly the record's double; digits and the balance label are strings.
// The world's members are made by the JSON library once per world; each
// run's dice and figures, numbers and words that never need escaping, are
// written straight after them.
class JsonWriter final : public WorldWriter {
public:
    JsonWriter();
    void Begin(std::string& out, TableHeader header) override;
    void StartWorld(const InputWorld& input) override;
    void Write(std::string& out, const WorldResult& result) override;

private:
    template <std::size_t Field>
    char* WriteMember(char* at, const EconomyRecord& record);
    template <std::size_t... Fields>
    char* WriteMembers(char* at, const EconomyRecord& record, std::index_sequence<Fields...>);

    // Each field's key as the text before its value: ,"resources":
    std::array<ShortJson, kRecordFieldCount> fieldKeys_;
    std::array<CachedNumberText, kRecordFieldCount> numbers_;
    std::vector<std::string> columnKeys_;
    // The object's start for the current world, up to its dice: {"name":…,"dice":[
    std::string worldStart_;
};

}  // namespace kolvane
