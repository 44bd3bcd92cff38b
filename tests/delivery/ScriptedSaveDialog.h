#pragma once

#include "delivery/SaveEconomy.h"

#include <QStringList>

#include <optional>

namespace kolvane::testing {

// Answers the save dialog as a user would have, and remembers what it was
// asked.
class ScriptedSaveDialog final : public SaveFileDialog {
public:
    explicit ScriptedSaveDialog(std::optional<QString> answer) : answer_(std::move(answer)) {}

    std::optional<QString> AskSaveFileName(const QString& filter) override {
        askedFilters.append(filter);
        return answer_;
    }

    QStringList askedFilters;

private:
    std::optional<QString> answer_;
};

}  // namespace kolvane::testing
