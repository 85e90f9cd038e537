// The cost of painting one whole frame of the game window's drawing area into
// an offscreen image, with the game's own painter, at 1x and at 2x (a
// high-density screen: every pixel drawn as a 2 x 2 block), and at the
// player's zoom of 2x and 4x (View > Zoom In); and the repaint after one
// movement tick at 4x.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "desktop/gamewindow.h"
#include "game/readout.h"

namespace {

using brisko::desktop::GameWindow;

// The window in play on a level: the level laid out by its read-out, NEXT
// pressed from the interlude, a second of play so the bunnies have moved.
void Play(GameWindow& w, int level) {
    w.setWallClockRunning(false);
    w.start();
    brisko::frmBrisko& f = w.game();
    w.callGame([&f] { f.cmdgo_Click(); });  // title card -> interlude of level 1
    w.callGame([&f, level] {
        f.txtLevel.Text = "100";
        f.txtLevel.Text = brisko::WriteSigned(level);
        f.delay();
    });
    w.callGame([&f] { f.cmdgo_Click(); });  // interlude -> play
    w.advanceTo(f.clock.now() + 1000);
}

void PaintFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const int scale = static_cast<int>(state.range(1));
    GameWindow w;
    Play(w, level);
    QWidget& view = w.view();
    view.resize(view.sizeHint().isValid() ? view.sizeHint() : view.size());
    QImage image(view.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    view.render(&image);  // pictures loaded once, as the running game has them
    for (auto _ : state) {
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(std::to_string(view.width()) + "x" + std::to_string(view.height()) + " px at " +
                   std::to_string(scale) + "x" + (w.game().tmrmove.Enabled() ? ", in play" : ""));
}

// The drawing area out of the window's layout, on `level`, at the zoomed
// size whatever the screen (the window keeps it to the screen's room).
QWidget& ZoomedView(GameWindow& w, int level, int zoom) {
    Play(w, level);
    w.takeCentralWidget();
    w.view().setZoom(zoom);
    return w.view();
}

void PaintZoomed(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const int zoom = static_cast<int>(state.range(1));
    GameWindow w;
    QWidget& view = ZoomedView(w, level, zoom);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    for (auto _ : state) {
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(std::to_string(view.width()) + "x" + std::to_string(view.height()) + " px, zoom " +
                   std::to_string(zoom));
}

// One movement tick at the player's zoom: the tick, then the repaint of
// what it changed (the places the view schedules), as the window does.
void PaintTick(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const int zoom = static_cast<int>(state.range(1));
    GameWindow w;
    QWidget& view = ZoomedView(w, level, zoom);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    brisko::frmBrisko& f = w.game();
    std::int64_t painted = 0;
    for (auto _ : state) {
        w.advanceTo(f.clock.now() + f.tmrmove.Interval());
        const QRegion damage = w.view().lastDamage();
        view.render(&image, damage.boundingRect().topLeft(), damage);
        painted += damage.boundingRect().width() * damage.boundingRect().height();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["px_per_tick"] = benchmark::Counter(static_cast<double>(painted), benchmark::Counter::kAvgIterations);
    state.SetLabel("zoom " + std::to_string(zoom));
}

BENCHMARK(PaintTick)->ArgNames({"level", "zoom"})->Args({1, 4})->Args({12, 4})->Unit(benchmark::kMicrosecond);

BENCHMARK(PaintZoomed)
    ->ArgNames({"level", "zoom"})
    ->Args({1, 2})
    ->Args({1, 4})
    ->Args({12, 2})
    ->Args({12, 4})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(PaintFrame)
    ->ArgNames({"level", "scale"})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Args({12, 1})
    ->Args({12, 2})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
