#include "app/SectorStart.h"

#include "sector/SectorModel.h"
#include "sector/SectorWindow.h"
#include "sector/StallWatch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace kolvane {
namespace {

// The speed script's measurement: from here to every economy shown.
void ReportTiming(SectorWindow& window, bool hasFile) {
    auto* watch = new StallWatch(&window);
    auto* clock = new QElapsedTimer;
    clock->start();
    const auto finish = [watch, clock, &window] {
        // Let the table paint what it shows before the measurement ends.
        QTimer::singleShot(0, &window, [watch, clock, &window] {
            window.repaint();
            // The steady clock's reading too, so a script that noted the
            // same clock at launch knows the time from exec to here.
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::fprintf(stderr, "kolvane: %d rows shown after %lld ms; longest stall %lld ms; steady clock %lld ns\n",
                         window.Model().rowCount(), static_cast<long long>(clock->elapsed()),
                         static_cast<long long>(watch->LongestStallMs()),
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            delete clock;
            QApplication::quit();
        });
    };
    if (hasFile) {
        QObject::connect(&window, &SectorWindow::EconomiesShown, &window, finish);
    } else {
        finish();
    }
}

}  // namespace

void OpenSectorWindows(const std::vector<std::string>& files, std::optional<std::uint64_t> seed,
                       const NumberSeparators& separators) {
    // Ties the windows to the sector window's own desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kolvane.kolvane.sector"));
    const bool timing = std::getenv("KOLVANE_SECTOR_TIMING") != nullptr;
    QStringList paths;
    for (const std::string& file : files) paths << QFile::decodeName(file.c_str());
    if (paths.isEmpty()) paths << QString();
    bool first = true;
    for (const QString& file : paths) {
        auto* window = new SectorWindow(separators);
        window->setAttribute(Qt::WA_DeleteOnClose);
        if (timing && first) ReportTiming(*window, !file.isEmpty());
        first = false;
        window->show();
        if (!file.isEmpty()) window->OpenFile(file, seed);
    }
}

}  // namespace kolvane
