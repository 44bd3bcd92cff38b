#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace kolvane {

// Builds a line of output (a CSV row, a JSON object) in a fixed array with
// plain pointer writes and hands it to the output in one piece: the inner
// loop of a batch of a million runs.
class RowBuilder {
public:
    explicit RowBuilder(std::string& out) : out_(out) {}
    ~RowBuilder() { Pass(); }
    RowBuilder(const RowBuilder&) = delete;
    RowBuilder& operator=(const RowBuilder&) = delete;

    // Makes sure the next `bytes` bytes fit, passing on what is built so far
    // when they would not.
    char* Room(std::size_t bytes) {
        if (static_cast<std::size_t>(row_.data() + row_.size() - next_) < bytes) Pass();
        return next_;
    }
    void Advance(char* to) { next_ = to; }
    void Put(char c) {
        *Room(1) = c;
        ++next_;
    }
    void Put(std::string_view text) {
        if (text.size() > row_.size()) {
            Room(row_.size());
            out_ += text;
            return;
        }
        std::memcpy(Room(text.size()), text.data(), text.size());
        next_ += text.size();
    }

private:
    // Hands on what is built so far (by pointer and length: the cheapest
    // way a string appends).
    void Pass() {
        out_.append(row_.data(), static_cast<std::size_t>(next_ - row_.data()));
        next_ = row_.data();
    }

    std::string& out_;
    std::array<char, 4096> row_;
    char* next_ = row_.data();
};

}  // namespace kolvane
