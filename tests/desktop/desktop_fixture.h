// Shared by the desktop tests: a QApplication around GoogleTest, pictures made
// on the spot so a test knows every pixel it looks at, and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <map>

#include "desktop/gamewindow.h"
#include "desktop/sceneview.h"

namespace brisko::desktop::testing {

// Every test program starts from no saved settings, in a configuration
// folder of its own.
inline int RunQtTests(int argc, char** argv) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(brisko::kAppName));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

inline QImage Solid(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

// Pictures by file name; any name not given is missing.
struct Pictures {
    std::map<QString, QImage> images;
    PictureSource source() const {
        return [map = images](const QString& name) { return map.count(name) ? map.at(name) : QImage(); };
    }
};

// The pixel rectangle an object covers.
inline QRect Px(const forms::SceneObject& o) { return PixelRect(o.rect()).value_or(QRect()); }

inline QColor At(const QImage& img, QPoint p) { return img.pixelColor(p); }

// A window started as the program starts it, with the real-time timer off so
// nothing moves unless the test says so.
struct Started : ::testing::Test {
    GameWindow w;
    brisko::frmBrisko& f = w.game();
    void SetUp() override {
        w.setWallClockRunning(false);
        w.start();
    }
    void Do(const std::function<void()>& call) { ASSERT_TRUE(w.callGame(call)); }
};

// The window's real-time timer wakes as planned until the wall clock `wall`
// (which the window reads through its wall-clock source) reads `t`.
inline void WakeUntil(GameWindow& w, qint64& wall, qint64 t) {
    // The plan is in wall time on the game clock's scale; `wall` is the
    // monotonic clock, which runs on while a menu stops the game.
    for (qint64 at = 0;
         w.plannedWake() >= 0 && (at = wall + std::max<qint64>(w.plannedWake() - w.wallTime(), 0)) <= t;) {
        wall = at;
        w.wake();
    }
    wall = t;
}

// A window started as the program starts it, whose real-time timer the test
// plays by hand on a wall clock it sets.
struct HandClockWindow : ::testing::Test {
    qint64 wall = 0;
    GameWindow w;
    brisko::frmBrisko& f = w.game();
    void SetUp() override {
        w.setWallClockSource([this] { return wall; });
        w.start();
    }
    void Until(qint64 t) { WakeUntil(w, wall, t); }
};

}  // namespace brisko::desktop::testing

// Colours in failure messages as #rrggbbaa.
inline void PrintTo(const QColor& c, std::ostream* os) { *os << c.name(QColor::HexArgb).toStdString(); }
