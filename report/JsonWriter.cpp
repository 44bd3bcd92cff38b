#include "report/JsonWriter.h"

#include "batch/InputProblem.h"
#include "generator/MessageText.h"
#include "report/RowBuilder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kolvane {
namespace {

// One value alone as JSON text, through the library's writer.
template <typename WriteValue>
std::optional<std::string> JsonText(WriteValue writeValue) {
    JsonLine line;
    JsonLineWriter writer(line);
    if (!writeValue(writer)) return std::nullopt;
    std::string text;
    line.MoveTo(text);
    return text;
}

// A list member's text ("Ag,Ri") as an array of its items.
std::string ListArray(std::string_view list) {
    return *JsonText([&](JsonLineWriter& writer) {
        writer.StartArray();
        if (!list.empty()) {
            for (const auto item : SplitAt(list, ',')) {
                writer.String(item.data(), static_cast<rapidjson::SizeType>(item.size()));
            }
        }
        return writer.EndArray();
    });
}

// What the user can do about text JSON cannot hold is the front end's to say.
[[noreturn]] void RefuseForJson(std::string reason) {
    throw InputError(InputProblem{.reason = std::move(reason), .hint = ProblemHint::CarryCellsAsIs});
}

std::string ColumnsObject(const InputWorld& input, const std::vector<std::string>& keys) {
    std::optional<std::size_t> badCell;
    auto columns = JsonText([&](JsonLineWriter& writer) {
        writer.StartObject();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            writer.Raw(keys[i], rapidjson::kStringType);
            const std::string_view cell = i < input.cells.size() ? std::string_view(input.cells[i]) : "";
            if (!writer.String(cell.data(), static_cast<rapidjson::SizeType>(cell.size()))) {
                badCell = i;
                return false;
            }
        }
        return writer.EndObject();
    });
    if (!columns) {
        RefuseForJson("world " + Quoted(input.Title()) + ": the cell " + Quoted(input.cells[*badCell]) + " of column " +
                      std::to_string(*badCell + 1) + " is not valid UTF-8 text, which JSON cannot hold");
    }
    return *columns;
}

// The world's keys as JSON text, escaped once for the program's life.
struct WorldKeys {
    std::array<std::string, kWorldMembers.size()> members;
    std::string columns = OwnTextJson(kColumnsKey);

    WorldKeys() {
        for (std::size_t i = 0; i < kWorldMembers.size(); ++i) members[i] = OwnTextJson(kWorldMembers[i].key);
    }
};

}  // namespace

ShortJson::ShortJson(std::string_view json) : length(json.size()) {
    if (json.size() > kRoom) throw std::length_error("JSON text too long for a ShortJson");
    if (!json.empty()) std::memcpy(text, json.data(), json.size());
}

void JsonLine::Grow(std::size_t count) {
    const std::size_t used = static_cast<std::size_t>(next_ - buffer_.data());
    buffer_.resize(std::max(buffer_.size() * 2, used + count));
    next_ = buffer_.data() + used;
    end_ = buffer_.data() + buffer_.size();
}

std::optional<std::string> JsonString(std::string_view text) {
    return JsonText([&](JsonLineWriter& writer) {
        return writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    });
}

std::string OwnTextJson(std::string_view key) {
    auto text = JsonString(key);
    if (!text) throw std::logic_error("the program's own text is not UTF-8");
    return *text;
}

std::vector<std::string> JsonColumnKeys(TableHeader header) {
    std::vector<std::string> names;
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        std::string name = header[i].empty() ? "column " + number : header[i];
        while (std::find(names.begin(), names.end(), name) != names.end()) name += " (column " + number + ")";
        auto key = JsonString(name);
        if (!key) {
            RefuseForJson("the header " + Quoted(header[i]) + " of column " + number +
                          " is not valid UTF-8 text, which JSON cannot hold");
        }
        names.push_back(std::move(name));
        keys.push_back(std::move(*key));
    }
    return keys;
}

WorldJson MakeWorldJson(const InputWorld& input, const std::vector<std::string>& columnKeys) {
    WorldJson json;
    for (std::size_t i = 0; i < kWorldMembers.size(); ++i) {
        const WorldMember& member = kWorldMembers[i];
        const std::string text = member.text(input);
        auto& value = json.members[i];
        switch (member.kind) {
            case WorldMember::Kind::Name: {
                if (text.empty()) {
                    value = {"null", rapidjson::kNullType};
                    break;
                }
                auto name = JsonString(text);
                // Names are checked when they are read; this only guards the JSON.
                if (!name) throw InputError("name " + Quoted(text) + " is not valid UTF-8 text");
                value = {std::move(*name), rapidjson::kStringType};
                break;
            }
            case WorldMember::Kind::Text:
                value = {*JsonString(text), rapidjson::kStringType};
                break;
            case WorldMember::Kind::List:
                value = {ListArray(text), rapidjson::kArrayType};
                break;
        }
    }
    if (!columnKeys.empty()) json.columns = ColumnsObject(input, columnKeys);
    return json;
}

void WriteWorldMembers(JsonLineWriter& writer, const WorldJson& world) {
    static const WorldKeys keys;
    for (std::size_t i = 0; i < kWorldMembers.size(); ++i) {
        writer.Raw(keys.members[i], rapidjson::kStringType);
        writer.Raw(world.members[i].json, world.members[i].type);
    }
    if (!world.columns.empty()) {
        writer.Raw(keys.columns, rapidjson::kStringType);
        writer.Raw(world.columns, rapidjson::kObjectType);
    }
}

JsonWriter::JsonWriter() {
    for (std::size_t i = 0; i < kRecordFieldCount; ++i) {
        fieldKeys_[i] = ShortJson("," + OwnTextJson(kRecordFields[i].key) + ":");
        const bool real = kRecordFields[i].kind == FieldKind::Real;
        numbers_[i] = CachedNumberText(real ? NumberForm::Real : NumberForm::Exact, true);
    }
}

void JsonWriter::Begin(std::string&, TableHeader header) {
    columnKeys_ = JsonColumnKeys(header);
}

// The world's members are the same in every object written for it: they are
// escaped and checked once, by the JSON library, and copied as text.
void JsonWriter::StartWorld(const InputWorld& input) {
    JsonLine line;
    JsonLineWriter writer(line);
    writer.StartObject();
    WriteWorldMembers(writer, MakeWorldJson(input, columnKeys_));
    worldStart_.clear();
    line.MoveTo(worldStart_);
    worldStart_ += "," + OwnTextJson(kDiceKey) + ":[";
}

// One member of the record after its key. The field is known when the
// program is built, so each object is a straight run of writes: whole figures
// as integers, real ones always with a fraction or an exponent, digits and
// the balance's words as strings (they never need escaping).
template <std::size_t Field>
char* JsonWriter::WriteMember(char* at, const EconomyRecord& record) {
    constexpr const RecordField& field = kRecordFields[Field];
    std::memcpy(at, fieldKeys_[Field].text, ShortJson::kRoom);
    at += fieldKeys_[Field].length;
    if constexpr (field.kind == FieldKind::Whole) {
        return WriteWholeFigure(at, record.*field.number, numbers_[Field]);
    } else if constexpr (field.IsNumber()) {
        return numbers_[Field].Write(at, record.*field.number);
    } else {
        const std::string_view text = FieldText(field, record);
        *at++ = '"';
        std::memcpy(at, text.data(), text.size());
        at += text.size();
        *at++ = '"';
        return at;
    }
}

template <std::size_t... Fields>
char* JsonWriter::WriteMembers(char* at, const EconomyRecord& record, std::index_sequence<Fields...>) {
    ((at = WriteMember<Fields>(at, record)), ...);
    return at;
}

void JsonWriter::Write(std::string& out, const WorldResult& result) {
    RowBuilder line(out);
    line.Put(worldStart_);
    // Everything after the world's members fits a room known in advance: the
    // seven dice, and each field its key and at most kRoom characters.
    constexpr std::size_t kRecordRoom = kDrawCount * 3 + kRecordFieldCount * (2 * ShortJson::kRoom + 2) + 4;
    char* at = line.Room(kRecordRoom);
    at = WriteDiceList(at, result.outcome.dice);
    *at++ = ']';
    at = WriteMembers(at, result.outcome.record, std::make_index_sequence<kRecordFieldCount>());
    *at++ = '}';
    *at++ = '\n';
    line.Advance(at);
}

}  // namespace kolvane
