#pragma once

#include <optional>
#include <string>
#include <utility>

namespace kolvane {

// The result of reading a text form: the value, or one sentence that names
// the bad text and says what is allowed.
template <typename T>
class Parsed {
public:
    Parsed(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor): a value is a success
    static Parsed Failure(std::string reason) { return Parsed(FailureTag{}, std::move(reason)); }

    explicit operator bool() const { return value_.has_value(); }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    const std::string& Reason() const { return reason_; }

private:
    struct FailureTag {};
    Parsed(FailureTag, std::string reason) : reason_(std::move(reason)) {}
    std::optional<T> value_;
    std::string reason_;
};

}  // namespace kolvane
