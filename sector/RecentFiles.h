#pragma once

#include "sector/ReadChoices.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kolvane {

// The tables opened last, newest first, the seed each table last had in
// a sector window and the choices it was read with, kept in the user's settings so that a table opened again
// shows the same economies.
class RecentFiles {
public:
    static constexpr int kMost = 8;
    // Seeds are kept for more tables than the menu lists.
    static constexpr int kMostSeeds = 200;

    static QStringList List();
    static void Add(const QString& path);
    static void Clear();

    static std::optional<std::uint64_t> SeedOf(const QString& path);
    static void KeepSeed(const QString& path, std::uint64_t seed);

    // The choices a table was last read with here, so it is read the same
    // way again without asking; kept for as many tables as seeds are.
    static FileChoices ChoicesOf(const QString& path);
    static void KeepChoices(const QString& path, const FileChoices& choices);
};

}  // namespace kolvane
