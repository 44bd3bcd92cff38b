#pragma once

#include "report/ByteSink.h"  // OutputError: the output cannot be written (exit status 1)

#include <stdexcept>

namespace kolvane {

// Something the user gave cannot be used (exit status 2). The message names
// the bad value and what is allowed; it carries no "kolvane-cli: " prefix.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kExitOutputFailed = 1;
inline constexpr int kExitBadInput = 2;

}  // namespace kolvane
