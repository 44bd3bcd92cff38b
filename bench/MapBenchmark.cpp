// The map of a whole sector: 400 worlds on 32 by 40 hexes, drawn as the
// window redraws it. A redraw must fit in a frame (16 ms at 60 Hz).
#include "charts/ChartPalette.h"
#include "charts/HexMap.h"
#include "charts/HexMapDrawing.h"
#include "generator/RandomSource.h"
#include "generator/RunEconomy.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace kolvane {
namespace {

// 400 worlds at places spread over the sector, every one rolled for its economy.
struct Sector {
    std::vector<InputWorld> worlds;
    std::vector<EconomyRecord> records;

    Sector() {
        constexpr int kWorlds = 400;
        const char* profiles[] = {"766A500", "A1AA400", "9848630", "0156100", "5C94023", "7C1F520"};
        SeededRandomSource dice(std::uint64_t{2501});
        for (int i = 0; i < kWorlds; ++i) {
            // Every 3.2nd hex, column by column: a sector about a third full.
            const int hex = i * 1280 / kWorlds + i % 3;
            char place[8];
            std::snprintf(place, sizeof place, "%02d%02d", hex / kSectorRows + 1, hex % kSectorRows + 1);
            InputWorld world;
            world.world.profile = *ParseProfile(profiles[i % 6]);
            world.world.starports = *ParseStarports(i % 2 == 0 ? "A" : "C");
            world.name = "World " + std::to_string(i + 1);
            world.cells = {place, world.name};
            worlds.push_back(world);
            records.push_back(RunEconomy(world.world, dice).record);
        }
    }

    HexMap Map() const {
        std::vector<MapInput> inputs;
        for (std::size_t i = 0; i < worlds.size(); ++i) {
            inputs.push_back({.index = i, .number = i + 2, .world = &worlds[i], .record = &records[i]});
        }
        return MakeHexMap(inputs, 0, "Hex", DefaultMapField(), NumberSeparators::English(), MapReader::Referee,
                          [](const InputProblem& problem) { return QString::fromStdString(problem.reason); });
    }
};

const Sector& TheSector() {
    static const Sector sector;
    return sector;
}

// A redraw of the whole map into a window-sized image, a world marked.
void BM_SectorMapRedraw(benchmark::State& state) {
    const HexMap map = TheSector().Map();
    const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QFont font(QStringLiteral("sans-serif"));
    font.setPixelSize(12);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setFont(font);
        PaintHexMap(painter, QRectF(QPointF(0, 0), QSizeF(size)), map, QStringLiteral("Sector"), PaperPalette(), 7);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_SectorMapRedraw)->Args({1280, 900})->Args({2560, 1800})->Unit(benchmark::kMillisecond);

// Making the map from the table: reading every place and scaling the figure.
void BM_SectorMapMake(benchmark::State& state) {
    const Sector& sector = TheSector();
    for (auto _ : state) benchmark::DoNotOptimize(sector.Map());
}
BENCHMARK(BM_SectorMapMake)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kolvane

int main(int argc, char** argv) {
    // Drawn without a display, as the tests draw.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
