// Zoom and full screen: every picture pixel an exact block, text drawn afresh
// at the larger size, clicks on NEXT at every zoom, a fixed window at each.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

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

TEST_F(Zoom, ClicksHitNextAtEveryZoomAndTheWindowKeepsItsSize) {
    int presses = 0;
    f.cmdgo.onClick = [&presses] { ++presses; };
    int expected = 0;
    for (int z : {1, 2, 3, 1}) {
        SCOPED_TRACE(z);
        w.view().setZoom(z);
        EXPECT_EQ(w.view().size(), w.view().sceneSize() * z);
        const QRect next = w.view().toView(Px(f.cmdgo));
        QTest::mouseClick(&w.view(), Qt::LeftButton, {}, next.topLeft() + QPoint(z, z));
        QTest::mouseClick(&w.view(), Qt::LeftButton, {}, next.bottomRight() - QPoint(z, z));
        expected += 2;
        EXPECT_EQ(presses, expected);
        QTest::mouseClick(&w.view(), Qt::LeftButton, {}, next.topLeft() - QPoint(z + 1, z + 1));
        EXPECT_EQ(presses, expected) << "just outside";
        w.adjustSize();
        EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "the player cannot drag it to another size";
    }
    // Filling a large screen: the largest whole zoom that fits, centred.
    w.view().setFilling(true);
    w.view().resize(1920, 1080);
    EXPECT_EQ(w.view().scale(), 2);
    EXPECT_EQ(w.view().origin(),
              QPoint((1920 - w.view().sceneSize().width() * 2) / 2, (1080 - w.view().sceneSize().height() * 2) / 2));
    const QImage screen = w.view().grab().toImage();
    EXPECT_EQ(QColor(screen.pixel(0, 0)), QColor(Qt::black)) << "the rest is black";
    const QRect next = w.view().toView(Px(f.cmdgo));
    QTest::mouseClick(&w.view(), Qt::LeftButton, {}, next.center());
    EXPECT_EQ(presses, expected + 1);
    w.view().resize(3840, 2160);
    EXPECT_EQ(w.view().scale(), 4);
}

TEST_F(Zoom, TheViewMenuCommandsChangeTheZoomWithinTheScreen) {
    QAction* in = w.findChild<QAction*>("mnuZoomIn");
    QAction* out = w.findChild<QAction*>("mnuZoomOut");
    QAction* actual = w.findChild<QAction*>("mnuActualSize");
    ASSERT_TRUE(in && out && actual);
    EXPECT_EQ(in->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl++"), QKeySequence("Ctrl+=")}));
    const int largest = w.largestZoom();
    EXPECT_GE(largest, 1);
    for (int i = 0; i < largest + 2; ++i) in->trigger();
    EXPECT_EQ(w.zoom(), largest) << "no larger than the screen";
    EXPECT_EQ(w.settings().zoom(), largest > 1 ? largest : 0) << "remembered once chosen";
    out->trigger();
    EXPECT_EQ(w.zoom(), std::max(1, largest - 1));
    actual->trigger();
    out->trigger();
    EXPECT_EQ(w.zoom(), 1);
}

TEST_F(Zoom, FullScreenAndBackToTheWindowAsItWas) {
    QAction* full = w.findChild<QAction*>("mnuFullScreen");
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->shortcuts().contains(QKeySequence("F11")));
    EXPECT_TRUE(full->shortcuts().contains(QKeySequence("Alt+Return")));
    w.show();
    const QSize window = w.size();
    full->trigger();
    EXPECT_TRUE(w.isFullScreenView());
    EXPECT_TRUE(w.view().filling());
    EXPECT_FALSE(w.menuBar()->isVisible()) << "the menu bar steps aside";
    EXPECT_TRUE(w.settings().fullScreen());
    // Alt alone brings the menu bar back, and again puts it aside.
    QTest::keyPress(&w.view(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(&w.view(), Qt::Key_Alt);
    EXPECT_TRUE(w.menuBar()->isVisible());
    QTest::keyPress(&w.view(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(&w.view(), Qt::Key_Alt);
    EXPECT_FALSE(w.menuBar()->isVisible());

    full->trigger();
    EXPECT_FALSE(w.view().filling());
    EXPECT_TRUE(w.menuBar()->isVisible());
    EXPECT_EQ(w.view().size(), w.view().sceneSize() * w.zoom());
    w.adjustSize();
    EXPECT_EQ(w.size(), window) << "the window as it was";
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_FALSE(w.settings().fullScreen());
}

}  // namespace

int main(int argc, char** argv) { return brisko::desktop::testing::RunQtTests(argc, argv); }
