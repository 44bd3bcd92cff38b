// The command line's parsing of arguments and of input-file lines: never a
// crash or an unexpected exception, and every rejection is one clear line.
//
// Input: the first line is the argument list, split at blanks; every
// further line is read as a line of an input file.
#include "batch/WorldLine.h"
#include "cli/CliError.h"
#include "cli/CommandLineParser.h"
#include "cli/RunPlan.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

void CheckMessage(std::string_view message) {
    if (message.empty()) std::abort();
    // One line: a trailing line break at most.
    if (message.back() == '\n') message.remove_suffix(1);
    if (message.empty() || message.find('\n') != std::string_view::npos) std::abort();
}

void FuzzArguments(std::string_view text) {
    std::vector<std::string> words{"kolvane-cli"};
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find(' ', start), text.size());
        if (end > start) words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const auto& word : words) argv.push_back(word.c_str());

    std::ostringstream out, err;
    const auto parsed = kolvane::ParseArguments(static_cast<int>(argv.size()), argv.data(), out, err);
    if (!parsed.line) {
        // --help and --version succeed quietly on stderr; a refusal says why there.
        if (parsed.exitStatus != 0) CheckMessage(err.str());
        return;
    }
    try {
        kolvane::MakeRunPlan(*parsed.line);
    } catch (const kolvane::InputError& error) {
        CheckMessage(error.what());
    }
}

void FuzzLine(std::string_view line) {
    try {
        kolvane::ParseWorldLine(line);
    } catch (const kolvane::InputError& error) {
        CheckMessage(error.what());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto firstBreak = text.find('\n');
    FuzzArguments(text.substr(0, firstBreak));
    if (firstBreak == std::string_view::npos) return 0;
    std::string_view rest = text.substr(firstBreak + 1);
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        FuzzLine(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return 0;
}
