#include "report/JsonWriter.h"

#include "batch/InputProblem.h"
#include "generator/MessageText.h"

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

const ShortJson& JsonStringCache::Find(std::string_view text) {
    if (text.size() == 1) {
        auto& entry = characters_[static_cast<unsigned char>(text.front())];
        if (!entry) entry.emplace(OwnTextJson(text));
        return *entry;
    }
    for (const auto& [known, json] : others_) {
        if (known == text) return json;
    }
    return others_.emplace_back(std::string(text), ShortJson(OwnTextJson(text))).second;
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

JsonWriter::JsonWriter() : diceKey_(OwnTextJson(kDiceKey)) {
    for (std::size_t i = 0; i < kRecordFieldCount; ++i) {
        fieldKeys_[i] = ShortJson(OwnTextJson(kRecordFields[i].key));
        const bool real = kRecordFields[i].kind == FieldKind::Real;
        numbers_[i] = CachedNumberText(real ? NumberForm::Real : NumberForm::Exact);
    }
}

void JsonWriter::Begin(std::string&, TableHeader header) {
    columnKeys_ = JsonColumnKeys(header);
}

void JsonWriter::StartWorld(const InputWorld& input) {
    world_ = MakeWorldJson(input, columnKeys_);
}

void JsonWriter::Write(std::string& out, const WorldResult& result) {
    const EconomyRecord& record = result.outcome.record;
    writer_.Reset(line_);
    writer_.StartObject();
    WriteWorldMembers(writer_, world_);
    writer_.Raw(diceKey_, rapidjson::kStringType);
    writer_.StartArray();
    for (const int die : result.outcome.dice) writer_.Int(die);
    writer_.EndArray();
    for (std::size_t i = 0; i < kRecordFieldCount; ++i) {
        const RecordField& field = kRecordFields[i];
        writer_.Raw(fieldKeys_[i], rapidjson::kStringType);
        if (!field.IsNumber()) {
            writer_.Raw(texts_[i].Find(FieldText(field, record)), rapidjson::kStringType);
        } else if (const double value = record.*field.number; std::isfinite(value)) {
            writer_.Number(numbers_[i], value);
        } else {
            writer_.Null();  // JSON has no infinity and no NaN
        }
    }
    writer_.EndObject();
    line_.Put('\n');
    line_.MoveTo(out);
}

}  // namespace kolvane
