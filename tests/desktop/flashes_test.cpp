// Flashing: the whole game played through the real window, a frame drawn
// after every 25 ms of game time (the quickest timer), and every change of
// the picture from one frame to the next weighed. A strong change is one in
// which more than a quarter of the scene changes its relative luminance by
// a tenth of the whole range or more, the darker side below 0.8; a flash is
// a pair of opposite strong changes. The game must make fewer than three
// flashes in any one second.
#include <QAction>
#include <QApplication>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <iostream>

#include "desktop_fixture.h"
#include "files/files.h"
#include "script/script.h"

namespace brisko::desktop::testing {
namespace {

// Relative luminance of each sRGB level.
const std::array<float, 256>& Linear() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[static_cast<std::size_t>(i)] =
                static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

std::vector<float> Luminance(const QImage& frame) {
    const QImage img = frame.convertToFormat(QImage::Format_RGB32);
    const auto& lin = Linear();
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(img.width()) * static_cast<std::size_t>(img.height()));
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = row[x];
            out.push_back(0.2126f * lin[static_cast<std::size_t>(qRed(p))] +
                          0.7152f * lin[static_cast<std::size_t>(qGreen(p))] +
                          0.0722f * lin[static_cast<std::size_t>(qBlue(p))]);
        }
    }
    return out;
}

// +1 a strong change brighter, -1 darker, 0 none.
int StrongChange(const std::vector<float>& before, const std::vector<float>& after) {
    if (before.size() != after.size() || before.empty()) return 0;
    std::size_t brighter = 0, darker = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const float a = before[i], b = after[i];
        if (std::abs(b - a) < 0.1f || std::min(a, b) >= 0.8f) continue;
        (b > a ? brighter : darker) += 1;
    }
    const std::size_t quarter = before.size() / 4;
    if (brighter > quarter && brighter >= darker) return 1;
    if (darker > quarter) return -1;
    return 0;
}

struct Worst {
    int flashes = 0;
    std::int64_t at = 0;  // game time of the second's end
};

// Plays a replay's inputs into the window, drawing a frame every 25 ms of
// game time, and finds the second with the most flashes.
Worst MeasureFlashes(const std::string& replay) {
    files::ReadResult r = files::ReadFile(std::string(BRISKO_SOURCE_DIR) + "/" + replay, 1 << 22);
    EXPECT_TRUE(r.ok()) << replay;
    GameWindow w;
    w.setMessageBoxHook([](const QString&, const QString&) {});
    w.setWallClockRunning(false);
    w.start();
    w.show();

    std::vector<float> last = Luminance(w.view().grab().toImage());
    std::deque<std::pair<std::int64_t, int>> changes;  // the strong changes of the last second
    Worst worst;
    const auto frame = [&] {
        QApplication::processEvents();
        std::vector<float> now = Luminance(w.view().grab().toImage());
        if (const int c = StrongChange(last, now)) {
            const std::int64_t t = w.game().clock.now();
            changes.emplace_back(t, c);
            while (changes.front().first <= t - 1000) changes.pop_front();
            // Opposite changes in a row make the flashes of this second.
            int pairs = 0;
            for (std::size_t i = 1; i < changes.size(); ++i)
                if (changes[i].second != changes[i - 1].second) ++pairs;
            if (pairs > worst.flashes) worst = {pairs, t};
        }
        last = std::move(now);
    };
    script::LineReader reader(r.text);
    script::ParsedLine l;
    while (reader.next(l) && !w.hasQuit()) {
        if (!l.command) continue;
        const script::Command& c = *l.command;
        switch (c.op) {
            case script::Op::Wait:
            case script::Op::Stall:
                for (std::int64_t left = c.ms; left > 0;) {
                    const std::int64_t step = std::min<std::int64_t>(left, 25);
                    w.advanceTo(w.game().clock.now() + step);
                    left -= step;
                    frame();
                }
                break;
            case script::Op::Key:
                w.session().pressKey(1, c.key, false);
                w.session().releaseKey(1, false);
                frame();
                break;
            case script::Op::Next:
                w.session().mouseDown(&w.game().cmdgo);
                w.session().mouseUp(&w.game().cmdgo);
                frame();
                break;
            case script::Op::Menu:
                if (QAction* a = w.menuAction(QString::fromStdString(c.name))) a->trigger();
                frame();
                break;
            default:
                break;
        }
    }
    return worst;
}

TEST(Flashing, TheWholeGameMakesFewerThanThreeFlashesInAnySecond) {
    const Worst worst = MeasureFlashes("replays/whole_game.bsk");
    std::cout << "the most flashes in one second of the whole game: " << worst.flashes << " (the second ending "
              << worst.at << " ms into the game)\n";
    EXPECT_LT(worst.flashes, 3);
}

// The measure itself: the whole scene turning light or dark is a strong
// change; a small thing that blinks, or a change among light colours, is none.
TEST(Flashing, TheMeasureSeesAFlashingSceneAndNotASmallBlink) {
    const QImage dark = Solid(100, 100, Qt::black), light = Solid(100, 100, Qt::white);
    QImage blink = dark;
    QPainter(&blink).fillRect(0, 0, 40, 40, Qt::white);  // 16 % of the scene
    EXPECT_EQ(StrongChange(Luminance(dark), Luminance(light)), 1);
    EXPECT_EQ(StrongChange(Luminance(light), Luminance(dark)), -1);
    EXPECT_EQ(StrongChange(Luminance(dark), Luminance(blink)), 0);
    // Light grey to white: the darker side is above 0.8, no flash.
    EXPECT_EQ(StrongChange(Luminance(Solid(100, 100, QColor(240, 240, 240))), Luminance(light)), 0);
}

}  // namespace
}  // namespace brisko::desktop::testing

int main(int argc, char** argv) { return brisko::desktop::testing::RunQtTests(argc, argv); }
