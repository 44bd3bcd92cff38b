#pragma once

#include <QStringList>

namespace kolvane {

// The tables opened last, newest first, kept in the user's settings.
class RecentFiles {
public:
    static constexpr int kMost = 8;
    static QStringList List();
    static void Add(const QString& path);
    static void Clear();
};

}  // namespace kolvane
