// Zoom and full screen: every picture pixel an exact block, text drawn afresh
// at the larger size, the scene fitted to any room, clicks on NEXT at every
// scale, the zoom commands within the screen, full screen and back.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "desktop_fixture.h"

namespace {

using brisko::desktop::testing::Px;

struct Zoom : brisko::desktop::testing::Started {
    QImage Grab() { return w.view().grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Level 1 in play, the read-outs showing.
    void Play() {
        Do([this] { f.cmdgo_Click(); });
        Do([this] { f.cmdgo_Click(); });
        w.advanceTo(300);
    }
};

TEST_F(Zoom, PicturesScaleInExactBlocksAndTextIsDrawnAtTheLargerSize) {
    Play();
    const QImage one = Grab();
    ASSERT_EQ(one.size(), w.view().sceneSize());
    for (int z : {2, 3}) {
        SCOPED_TRACE(z);
        w.view().setZoom(z);
        const QImage big = Grab();
        ASSERT_EQ(big.size(), one.size() * z);
        // Brisko and the level around him: pictures alone.
        const QRect sprites = Px(f.brisko).adjusted(-40, -40, 40, 40) & QRect(QPoint(0, 0), one.size());
        int mismatches = 0;
        for (int y = sprites.top(); y <= sprites.bottom(); ++y)
            for (int x = sprites.left(); x <= sprites.right(); ++x)
                for (int dy = 0; dy < z; ++dy)
                    for (int dx = 0; dx < z; ++dx) mismatches += big.pixel(x * z + dx, y * z + dy) != one.pixel(x, y);
        EXPECT_EQ(mismatches, 0) << "every picture pixel an exact block";
        // The score's caption: drawn by its font at the larger size, so
        // some glyph edge falls inside a block.
        const QRect label = Px(f.lblScore);
        int splitBlocks = 0;
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); ++x) {
                const QRgb first = big.pixel(x * z, y * z);
                bool split = false;
                for (int dy = 0; dy < z && !split; ++dy)
                    for (int dx = 0; dx < z && !split; ++dx) split = big.pixel(x * z + dx, y * z + dy) != first;
                splitBlocks += split;
            }
        EXPECT_GT(splitBlocks, 10) << "text is not a blown-up bitmap";
    }
}

// The scene in any room: the largest scale that fits, centred on black;
// whole zooms only when the player asks. NEXT takes its clicks at each.
TEST_F(Zoom, TheSceneFitsAnyRoomAndClicksHitNext) {
    int presses = 0;
    f.cmdgo.onClick = [&presses] { ++presses; };
    struct Case {
        QSize room;
        bool wholeOnly;
        double scale;
    };
    const QSize scene = w.view().sceneSize();
    for (const Case& c : {Case{scene, false, 1.0}, Case{scene * 2, false, 2.0}, Case{{1920, 1080}, false, 2.0},
                          Case{{900, 700}, false, 700.0 / scene.height()}, Case{{900, 700}, true, 1.0},
                          Case{{3000, 2000}, true, 3.0}, Case{{400, 400}, false, 400.0 / scene.width()}}) {
        SCOPED_TRACE(std::to_string(c.room.width()) + "x" + std::to_string(c.room.height()) + (c.wholeOnly ? " whole" : ""));
        w.view().setWholeZoomOnly(c.wholeOnly);
        w.view().resize(c.room);
        EXPECT_DOUBLE_EQ(w.view().scale(), c.scale);
        const QSize drawn(qRound(scene.width() * c.scale), qRound(scene.height() * c.scale));
        EXPECT_EQ(w.view().origin(), QPoint((c.room.width() - drawn.width()) / 2, (c.room.height() - drawn.height()) / 2));
        const QImage shot = Grab();
        if (drawn != c.room) {
            EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(Qt::black)) << "the rest is black";
        }
        const QRect next = w.view().toView(Px(f.cmdgo));
        const int in = static_cast<int>(std::ceil(c.scale));
        const int before = presses;
        QTest::mouseClick(&w.view(), Qt::LeftButton, {}, next.topLeft() + QPoint(in, in));
        QTest::mouseClick(&w.view(), Qt::LeftButton, {}, next.bottomRight() - QPoint(in, in));
        EXPECT_EQ(presses, before + 2);
        QTest::mouseClick(&w.view(), Qt::LeftButton, {}, next.topLeft() - QPoint(in + 1, in + 1));
        EXPECT_EQ(presses, before + 2) << "just outside";
    }
}

// Between whole zooms the scene is drawn at the next whole zoom and scaled
// down smoothly: no picture pixel drawn a pixel wider than its neighbours,
// and the scaled picture is the whole-zoom picture made smaller.
TEST_F(Zoom, BetweenWholeZoomsTheSceneIsScaledDownFromTheNextWholeZoom) {
    Play();
    const QSize scene = w.view().sceneSize();
    w.view().resize(scene * 2);
    const QImage two = Grab();
    w.view().resize(scene * 3 / 2);
    ASSERT_DOUBLE_EQ(w.view().scale(), 1.5);
    const QImage between = Grab();
    const QImage expected = two.scaled(scene * 3 / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int far = 0;
    for (int y = 0; y < between.height(); ++y)
        for (int x = 0; x < between.width(); ++x) {
            const QColor a(between.pixel(x, y)), b(expected.pixel(x, y));
            far += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 96;
        }
    EXPECT_LT(far, between.width() * between.height() / 100) << "the picture at 2x made smaller";
}

// On a 1920 x 1080 screen (this program's offscreen screen): the window
// opens at the largest whole zoom that fits with its menu bar and frame;
// Zoom In stops there and is greyed, Zoom Out is greyed at 1.
TEST_F(Zoom, TheViewMenuCommandsSetWholeZoomsWithinTheScreen) {
    QAction* in = w.findChild<QAction*>("mnuZoomIn");
    QAction* out = w.findChild<QAction*>("mnuZoomOut");
    QAction* actual = w.findChild<QAction*>("mnuActualSize");
    QAction* readout = w.findChild<QAction*>("zoomInUse");
    ASSERT_TRUE(in && out && actual && readout);
    EXPECT_EQ(in->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl++"), QKeySequence("Ctrl+=")}));
    ASSERT_EQ(w.screen()->availableGeometry().size(), QSize(1920, 1080));
    EXPECT_EQ(w.largestZoom(), 1) << "2x, 1080 lines, leaves no room for the menu bar";
    EXPECT_EQ(w.zoom(), 1);
    EXPECT_EQ(w.settings().zoom(), 0) << "the first run's choice is not kept";
    EXPECT_FALSE(in->isEnabled());
    EXPECT_FALSE(out->isEnabled());
    EXPECT_TRUE(readout->text().contains(QStringLiteral("1\u00d7")));
    // The player makes the window larger: Zoom Out comes back.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.resize(w.view().sceneSize().width() * 2, w.view().sceneSize().height() * 7 / 4 + w.menuBar()->height());
    QApplication::processEvents();
    EXPECT_TRUE(out->isEnabled());
    EXPECT_TRUE(readout->text().contains(QStringLiteral("1.75")));
    out->trigger();
    EXPECT_EQ(w.zoom(), 1);
    EXPECT_EQ(w.settings().zoom(), 1) << "remembered once chosen";
    EXPECT_EQ(w.size().width(), w.view().sceneSize().width()) << "the window set to the zoom";
    EXPECT_FALSE(out->isEnabled());
    actual->trigger();
    EXPECT_EQ(w.zoom(), 1);
}

TEST_F(Zoom, FullScreenCoversTheScreenAndTheMenuBarOverItKeepsTheScale) {
    QAction* full = w.findChild<QAction*>("mnuFullScreen");
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->shortcuts().contains(QKeySequence("F11")));
    EXPECT_TRUE(full->shortcuts().contains(QKeySequence("Alt+Return")));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect window = w.geometry();
    full->trigger();
    QTest::qWait(400);
    EXPECT_TRUE(w.isFullScreen());
    EXPECT_TRUE(w.view().filling());
    EXPECT_FALSE(w.menuBar()->isVisible()) << "the menu bar steps aside";
    EXPECT_TRUE(w.settings().fullScreen());
    EXPECT_EQ(w.geometry().size(), QSize(1920, 1080));
    EXPECT_DOUBLE_EQ(w.scale(), 2.0);
    const QPoint place = w.view().mapTo(&w, w.view().origin());
    // Alt alone brings the menu bar back over the scene, which stays where
    // it was; again, and it steps aside.
    QTest::keyPress(&w.view(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(&w.view(), Qt::Key_Alt);
    EXPECT_TRUE(w.menuBar()->isVisible());
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(w.scale(), 2.0);
    EXPECT_EQ(w.view().mapTo(&w, w.view().origin()), place);
    // Esc closes what Alt opened; the game does not pause.
    const bool playing = w.session().inPlay();
    QTest::keyClick(&w.view(), Qt::Key_Escape);
    EXPECT_FALSE(w.menuBar()->isVisible());
    EXPECT_EQ(w.session().inPlay(), playing);

    full->trigger();
    QTest::qWait(100);
    EXPECT_FALSE(w.view().filling());
    EXPECT_TRUE(w.menuBar()->isVisible());
    EXPECT_EQ(w.geometry(), window) << "the window as it was";
    EXPECT_FALSE(w.settings().fullScreen());
}

}  // namespace

// A screen of 1920 x 1080 pixels.
int main(int argc, char** argv) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1920, "height": 1080,
                      "logicalDpi": 96, "logicalBpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    return brisko::desktop::testing::RunQtTests(argc, argv);
}
