// The map's costs: a redraw of the window's map (1:50m land, 800x800) from its projected
// land, with and without the night, the projection a zoom step costs, velmora-qrb
// --map's 1000-pixel PNG and SVG, and the placing of a print's labels; then a log of
// 100,000 QSOs on the map.
// Run on one core: taskset -c 2 build/release/bench/map_bench
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <random>

#include "azmap/drawing.h"
#include "azmap/log_layer.h"
#include "azmap/svg.h"
#include "geometry/locator.h"
#include "geometry/maidenhead.h"
#include "mapdraw/mapdraw.h"

namespace {

using namespace velmora;

// The picture encoded as --map FILE.png writes it, in memory: its size in bytes.
qsizetype pngSize(const QImage& image) {
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return png.size();
}

azmap::MapRequest request(int size, double radiusKm) {
    azmap::MapRequest r;
    r.home = DecodeLocator("JN61FV");
    r.homeText = "JN61FV";
    r.dx = DecodeLocator("JO65FR");
    r.dxText = "JO65FR";
    r.width = r.height = size;
    r.radiusKm = radiusKm;
    r.beamHeadingDeg = 10;
    return r;
}

// What the window does when the map changes (stations, size): the scene from the land
// already projected for this zoom, then the painting.
void BM_WindowRedraw50m(benchmark::State& state) {
    const azmap::MapRequest r = request(800, state.range(0));
    azmap::LandCache cache;
    const azmap::ProjectedLand& land = cache.get(r.home, r.radiusKm);
    QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        mapdraw::Paint(painter, azmap::BuildScene(r, land));
    }
    state.counters["land_points"] = static_cast<double>(land.pointCount);
}
BENCHMARK(BM_WindowRedraw50m)->Arg(6000)->Arg(2000)->Arg(300)->Unit(benchmark::kMillisecond);

// The same with the night of "Notte e linea grigia", as at each new minute: the Sun's place,
// the two caps traced and the scene built, then painted with the night's translucent fills
// over the land. The whole Earth (1:110m land) is the window's own view.
void BM_WindowRedrawNight(benchmark::State& state) {
    azmap::MapRequest r = request(800, static_cast<double>(state.range(0)));
    r.nightAt = sun::UtcMoment{{2027, 1, 4}, 18.5 * 3600};
    azmap::LandCache cache;
    const azmap::ProjectedLand& land = cache.get(r.home, r.radiusKm);
    QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        mapdraw::Paint(painter, azmap::BuildScene(r, land));
    }
}
BENCHMARK(BM_WindowRedrawNight)->Arg(20015)->Arg(6000)->Arg(2000)->Arg(300)->Unit(benchmark::kMillisecond);

// A repaint of the same scene (the beam turned, the window uncovered): the painting alone.
void BM_WindowRepaint50m(benchmark::State& state) {
    const azmap::MapRequest r = request(800, state.range(0));
    azmap::LandCache cache;
    const azmap::MapScene scene = azmap::BuildScene(r, cache.get(r.home, r.radiusKm));
    QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        mapdraw::Paint(painter, scene);
    }
}
BENCHMARK(BM_WindowRepaint50m)->Arg(6000)->Arg(2000)->Arg(300)->Unit(benchmark::kMillisecond);

// A zoom step: the land projected afresh for the new radius (then kept).
void BM_ZoomStepProjection50m(benchmark::State& state) {
    const azmap::MapRequest r = request(800, state.range(0));
    for (auto _ : state) {
        azmap::LandCache cache;
        benchmark::DoNotOptimize(cache.get(r.home, r.radiusKm).pointCount);
    }
}
BENCHMARK(BM_ZoomStepProjection50m)->Arg(6000)->Arg(2000)->Arg(300)->Unit(benchmark::kMillisecond);

// velmora-qrb --map FILE.png: the whole Earth at 1000 pixels, projected, drawn and encoded.
void BM_ToolPng1000(benchmark::State& state) {
    const azmap::MapRequest r = request(1000, azmap::kRimKm);
    for (auto _ : state) {
        const QImage image = mapdraw::Render(azmap::BuildScene(r));
        benchmark::DoNotOptimize(pngSize(image));
    }
}
BENCHMARK(BM_ToolPng1000)->Unit(benchmark::kMillisecond);

// The SVG's text of a scene already built (the walk and the writing, without the
// projection): what --map FILE.svg adds to the scene.
void BM_SvgText(benchmark::State& state) {
    const azmap::MapRequest r = request(static_cast<int>(state.range(0)), azmap::kRimKm);
    const azmap::MapScene scene = azmap::BuildScene(r);
    for (auto _ : state)
        benchmark::DoNotOptimize(azmap::WriteSvg(scene).size());
}
BENCHMARK(BM_SvgText)->Arg(1000)->Unit(benchmark::kMillisecond);

// The labels of a scene placed anew, the scene built: a print of 8000 pixels at 2000 km
// offers some 600 labels (the squares' among them), the whole Earth at 1000 some 240.
void BM_PlaceLabels(benchmark::State& state) {
    azmap::MapScene scene = azmap::BuildScene(request(static_cast<int>(state.range(0)), state.range(1)));
    for (auto _ : state) {
        azmap::PlaceLabels(scene);
        benchmark::DoNotOptimize(scene.labels.size());
    }
    state.counters["offered"] = static_cast<double>(scene.labelOffers.size());
    state.counters["placed"] = static_cast<double>(scene.labels.size());
}
BENCHMARK(BM_PlaceLabels)->Args({1000, 20015})->Args({8000, 2000})->Unit(benchmark::kMillisecond);
// A log of 100,000 QSOs at seeded random subsquares of the whole Earth, on two bands.
logformats::WorkedLog bigLog() {
    logformats::WorkedLog log;
    log.home = "JN61FV";
    log.bands = {"2m", "70cm"};
    std::mt19937 random(13);
    std::uniform_int_distribution<int> field(0, 17), digit(0, 9), sub(0, 23);
    log.qsos.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
        const std::string locator{char('A' + field(random)), char('A' + field(random)), char('0' + digit(random)),
                                  char('0' + digit(random)), char('A' + sub(random)), char('A' + sub(random))};
        log.qsos.push_back({"IK0" + std::to_string(i), locator, ParseLocator(locator).square->centre,
                            i % 3 ? "2m" : "70cm", "2026-05-02 14:02"});
    }
    return log;
}

azmap::MapRequest logRequest(const azmap::LogLayer& layer, int size) {
    azmap::MapRequest r;
    r.home = layer.home();
    r.homeText = layer.log().home;
    r.width = r.height = size;
    return r;
}

// velmora-qrb --map FILE.png --adif LOG once the log is read: the QSOs placed, the scene
// built and marked, drawn and encoded at 1000 pixels (goal: under 3 s with the reading,
// which bench/map_log.sh times from the command line).
void BM_Log100kToolPng1000(benchmark::State& state) {
    const logformats::WorkedLog log = bigLog();
    for (auto _ : state) {
        const azmap::LogLayer layer{logformats::WorkedLog(log)};
        const azmap::MapRequest r = logRequest(layer, 1000);
        azmap::MapScene scene = azmap::BuildScene(r);
        azmap::AddLog(scene, layer, r, "");
        const QImage image = mapdraw::Render(scene);
        benchmark::DoNotOptimize(pngSize(image));
    }
}
BENCHMARK(BM_Log100kToolPng1000)->Unit(benchmark::kMillisecond);

// The window's first drawing of the log just opened, 800x800, the whole Earth: the QSOs
// placed, the land projected for that home, the scene built and marked, painted (goal:
// under 100 ms). The copy of the log that is handed over is not timed.
void BM_Log100kWindowFirstDrawing(benchmark::State& state) {
    const logformats::WorkedLog log = bigLog();
    QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        logformats::WorkedLog copy = log;
        state.ResumeTiming();
        const azmap::LogLayer layer{std::move(copy)};
        azmap::LandCache cache;
        const azmap::MapRequest r = logRequest(layer, 800);
        azmap::MapScene scene = azmap::BuildScene(r, cache.get(r.home, r.radiusKm));
        azmap::AddLog(scene, layer, r, "");
        QPainter painter(&image);
        mapdraw::Paint(painter, scene);
    }
}
BENCHMARK(BM_Log100kWindowFirstDrawing)->Unit(benchmark::kMillisecond);

// A redraw of the window with the log (the beam turned, the window uncovered), 800x800,
// at the whole Earth and at 2000 km: as MapCanvas does it, the layers below and above the
// beam kept as pictures, the wedge drawn between them (goal: within 16 ms). The scene
// painted whole again, as before the pictures were kept, for comparison.
void BM_Log100kWindowRedraw(benchmark::State& state) {
    const azmap::LogLayer layer{bigLog()};
    azmap::MapRequest r = logRequest(layer, 800);
    r.radiusKm = static_cast<double>(state.range(0));
    r.beamHeadingDeg = 40;
    azmap::LandCache cache;
    azmap::MapScene scene = azmap::BuildScene(r, cache.get(r.home, r.radiusKm));
    azmap::AddLog(scene, layer, r, "");
    QImage below(800, 800, QImage::Format_ARGB32_Premultiplied), above(800, 800, QImage::Format_ARGB32_Premultiplied);
    above.fill(Qt::transparent);
    {
        QPainter p(&below);
        mapdraw::Paint(p, scene, azmap::Layer::Background, azmap::Layer::Rings);
        QPainter q(&above);
        mapdraw::Paint(q, scene, azmap::Layer::Paths, azmap::Layer::Labels);
    }
    QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        scene.beam = azmap::BeamWedge(r);
        QPainter painter(&image);
        painter.drawImage(QPointF(0, 0), below);
        mapdraw::Paint(painter, scene, azmap::Layer::Beam, azmap::Layer::Beam);
        painter.drawImage(QPointF(0, 0), above);
    }
    state.counters["qsos_drawn"] = static_cast<double>(scene.log->qsos.size());
}
BENCHMARK(BM_Log100kWindowRedraw)->Arg(20015)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_Log100kWholeRepaint(benchmark::State& state) {
    const azmap::LogLayer layer{bigLog()};
    azmap::MapRequest r = logRequest(layer, 800);
    azmap::LandCache cache;
    azmap::MapScene scene = azmap::BuildScene(r, cache.get(r.home, r.radiusKm));
    azmap::AddLog(scene, layer, r, "");
    QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        mapdraw::Paint(painter, scene);
    }
}
BENCHMARK(BM_Log100kWholeRepaint)->Unit(benchmark::kMillisecond);

// A zoom step with the log: its QSOs already placed, only scaled into the new picture.
void BM_Log100kZoomStep(benchmark::State& state) {
    const azmap::LogLayer layer{bigLog()};
    const azmap::MapRequest r = logRequest(layer, 800);
    for (auto _ : state)
        benchmark::DoNotOptimize(azmap::MarkLog(layer, r, "").qsos.size());
}
BENCHMARK(BM_Log100kZoomStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // fonts for the labels, without a display
    int qtArgc = 3;
    char name[] = "map_bench", platform[] = "-platform", offscreen[] = "offscreen";
    char* qtArgv[] = {name, platform, offscreen, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
