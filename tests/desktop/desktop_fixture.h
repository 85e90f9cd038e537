// Shared by the desktop tests: a QApplication around GoogleTest, pictures made
// on the spot so a test knows every pixel it looks at, and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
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

}  // namespace brisko::desktop::testing

// Colours in failure messages as #rrggbbaa.
inline void PrintTo(const QColor& c, std::ostream* os) { *os << c.name(QColor::HexArgb).toStdString(); }
