// The picture the window shows: drawing order, sprites, shapes, labels, text
// boxes and buttons, the 2x screen, and repainting only what changed.
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <QTest>

#include "desktop/textpictures.h"
#include "desktop_fixture.h"

namespace {

using brisko::desktop::GameWindow;
using brisko::desktop::PixelRect;
using brisko::desktop::testing::At;
using brisko::desktop::testing::Pictures;
using brisko::desktop::testing::Px;
using brisko::desktop::testing::Solid;
using brisko::desktop::testing::Started;
using forms::SceneObject;

const QColor kTitle(255, 0, 255), kWindowPicture(10, 200, 10), kBrisko(255, 128, 0), kBunny(0, 160, 0),
    kAcorn(120, 60, 0), kGameOver(100, 100, 100), kBlue(0, 0, 255), kWhite(255, 255, 255), kBlack(0, 0, 0);

// Left half transparent, right half brown: an acorn frame that shows what
// lies behind its left half.
QImage HalfTransparentAcorn() {
    QImage img = Solid(13, 13, kAcorn);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 6; ++x) img.setPixelColor(x, y, Qt::transparent);
    return img;
}

QColor Checker(int x, int y) { return (x + y) % 2 ? QColor(255, 0, 0) : QColor(0, 0, 255); }

QImage CheckerBoard(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixelColor(x, y, Checker(x, y));
    return img;
}

struct Painted : brisko::desktop::testing::Started {
    void SetUp() override {
        Pictures pics;
        pics.images = {{"pictitle.jpg", Solid(839, 624, kTitle)},   {"frmBrisko.jpg", Solid(45, 46, kWindowPicture)},
                       {"briskoright.gif", Solid(45, 48, kBrisko)}, {"briskoleft.gif", CheckerBoard(45, 48)},
                       {"bunnysleft.gif", Solid(41, 42, kBunny)},   {"acorn2.gif", HalfTransparentAcorn()},
                       {"gameover.jpg", Solid(680, 604, kGameOver)}};
        w.view().setPictureSource(pics.source());
        Started::SetUp();
    }
    QImage Shot() { return w.view().grab().toImage(); }
    // Takes away the title card, the story pictures and the pause sign that
    // stand over the play area after start-up.
    void ClearStage() {
        Do([this] {
            for (SceneObject* o : {&f.pictitle, &f.gameover, &f.picempty, &f.intro, &f.sixpack, &f.blood, &f.lblPause})
                o->Visible = false;
        });
    }
    void Place(SceneObject& o, float left, float top) {
        Do([&] {
            o.Left = left;
            o.Top = top;
            o.Visible = true;
        });
    }
    static int CountIn(const QImage& img, QRect r, const QColor& c) {
        r &= img.rect();
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += At(img, {x, y}) == c;
        return n;
    }
};

TEST_F(Painted, TitleCardCoversTheWindowWithNextInFront) {
    const QImage img = Shot();
    ASSERT_EQ(img.size(), QSize(593, 540));
    const QRect next = Px(f.cmdgo);
    // The keys in use, in a line over the card in a place of its own.
    const auto line = brisko::shell::TitleLineOver(f.pictitle);
    ASSERT_TRUE(line);
    const QRect keys = brisko::desktop::ToQRect(line->box);
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            if (!next.adjusted(-1, -1, 1, 1).contains(x, y) && !keys.contains(x, y)) {
                ASSERT_EQ(At(img, {x, y}), kTitle) << x << "," << y;
            }
    EXPECT_LT(CountIn(img, next, kTitle), next.width() * next.height() / 20)
        << "the NEXT button is drawn over the title";
    EXPECT_GT(CountIn(img, keys, QColor(QRgb(brisko::shell::TitleLine::kInk))), 50) << "the line of keys is drawn";
}

TEST_F(Painted, InterludeShowsTheLevelTitleOnTheBlueCover) {
    Do([this] {
        f.pictitle.Visible = false;
        f.delay();
    });
    const QImage img = Shot();
    EXPECT_EQ(At(img, {10, 400}), kBlue);
    EXPECT_EQ(At(img, {300, 20}), kBlue) << "the blue cover hides the window picture and the story pictures";
    const QRect title = Px(f.lblbiglevel);
    EXPECT_GT(CountIn(img, title, kBlack), 100) << "the level title is written in black";
    EXPECT_GT(CountIn(img, title, kBlue), title.width() * title.height() / 2) << "on a transparent background";
    EXPECT_EQ(At(img, Px(f.txtScore).center()), kBlue) << "the read-outs are hidden";
    EXPECT_LT(CountIn(img, Px(f.cmdgo), kBlue), Px(f.cmdgo).width() * Px(f.cmdgo).height() / 20);
}

TEST_F(Painted, BriskoStandsInFrontOfBunniesAndBehindAcorns) {
    ClearStage();
    Place(f.bunnysleft[1], 3600, 3000);  // pixels 240..280, partly under Brisko
    Place(f.briskoright, 3000, 3000);    // pixels 200..244
    Place(f.acorn2[3], 3000, 3000);      // pixels 200..212, left half transparent
    const QImage img = Shot();
    EXPECT_EQ(At(img, {242, 220}), kBrisko) << "Brisko in front of the bunny";
    EXPECT_EQ(At(img, {250, 220}), kBunny);
    EXPECT_EQ(At(img, {210, 205}), kAcorn) << "the acorn frame in front of Brisko";
    EXPECT_EQ(At(img, {202, 205}), kBrisko) << "transparent acorn pixels show Brisko behind";
    EXPECT_EQ(At(img, {220, 220}), kBrisko);
}

// A ladder across a platform and Brisko over both: each place shows the
// front-most of what lies there and the white only where nothing does,
// whether the whole window is painted or only a part of it.
TEST_F(Painted, OverlappingBlocksShowTheFrontMostAndWhiteOnlyWhereNothingLies) {
    ClearStage();
    SceneObject& slab = f.plat[4];
    SceneObject& ladder = f.lad[0];
    SceneObject& brisko = f.briskoright;
    Place(slab, 6000, 3000);  // pixels 400..466 across, 200..212 down
    Place(ladder, 6300, 2700);  // pixels 420..480 across, 180..239 down
    Place(brisko, 6450, 2850);  // pixels 430..474 across, 190..237 down
    Do([&] {
        slab.Width = 1005;
        slab.Height = 195;
        ladder.Height = 900;
    });
    const QColor kLadder(0, 0xC0, 0xC0);
    const auto frontMost = [](std::initializer_list<std::pair<const SceneObject*, QColor>> there) {
        return std::min_element(there.begin(), there.end(), [](auto& a, auto& b) { return a.first->z < b.first->z; })
            ->second;
    };
    const struct {
        QPoint at;
        QColor expected;
        const char* what;
    } places[] = {
        {{405, 190}, kWhite, "nothing"},
        {{410, 205}, kBlack, "the platform alone"},
        {{478, 185}, kLadder, "the ladder alone"},
        {{425, 205}, frontMost({{&slab, kBlack}, {&ladder, kLadder}}), "platform and ladder"},
        {{440, 205}, frontMost({{&slab, kBlack}, {&ladder, kLadder}, {&brisko, kBrisko}}), "all three"},
        {{440, 225}, frontMost({{&ladder, kLadder}, {&brisko, kBrisko}}), "ladder and Brisko"},
        {{432, 195}, frontMost({{&ladder, kLadder}, {&brisko, kBrisko}}), "ladder and Brisko, above the platform"},
    };
    const QImage whole = Shot();
    for (const auto& p : places) EXPECT_EQ(At(whole, p.at), p.expected) << p.what;

    // Only a part repainted, over a picture of another colour.
    QImage part(whole.size(), QImage::Format_ARGB32_Premultiplied);
    part.fill(QColor(255, 0, 255));
    const QRect repainted(426, 186, 60, 30);
    w.view().render(&part, repainted.topLeft(), QRegion(repainted));
    for (const auto& p : places) {
        if (repainted.contains(p.at)) {
            EXPECT_EQ(At(part, p.at), p.expected) << p.what << ", repainted alone";
        }
    }
    EXPECT_EQ(part.convertToFormat(whole.format()).copy(repainted), whole.copy(repainted));
}

TEST_F(Painted, ReadOutsAndButtonsStayInFrontOfThePictures) {
    Do([this] {
        f.pictitle.Visible = false;
        f.gameover.Visible = true;  // covers the whole window
    });
    const QImage img = Shot();
    EXPECT_EQ(At(img, {300, 100}), kGameOver);
    for (SceneObject* box : {&f.txtnuts, &f.txtlives, &f.txtScore, &f.txtLevel}) {
        const QRect r = Px(*box);
        EXPECT_GE(At(img, {r.left() + 5, r.center().y()}).lightness(), 250) << box->name() << " is a white field";
    }
    // Either side of NEXT's words, the picture does not show through.
    const QRect next = Px(f.cmdgo).adjusted(3, 3, -3, -3);
    EXPECT_EQ(CountIn(img, QRect(next.topLeft(), QSize(8, next.height())), kGameOver), 0);
    EXPECT_EQ(CountIn(img, QRect(next.topRight() - QPoint(7, 0), QSize(8, next.height())), kGameOver), 0);
}

TEST_F(Painted, HiddenObjectsAndMissingPicturesLeaveWhatLiesBehind) {
    ClearStage();
    Place(f.briskoright, 3000, 3000);
    Do([this] { f.briskoright.Visible = false; });
    Place(f.end1, 6000, 3000);  // no picture given for it
    const QImage img = Shot();
    EXPECT_EQ(At(img, {220, 220}), kWhite);
    EXPECT_EQ(At(img, {420, 220}), kWhite);
}

TEST_F(Painted, SpritesAreDrawnUnscaledAndCutToTheirRectangle) {
    ClearStage();
    Place(f.briskoright, 3000, 3000);
    Do([this] { f.briskoright.Width = 300; });  // 20 pixels of a 45-pixel picture
    QImage img = Shot();
    EXPECT_EQ(At(img, {219, 220}), kBrisko);
    EXPECT_EQ(At(img, {220, 220}), kWhite);
    Do([this] { f.briskoright.Width = 1500; });  // wider than the picture: not stretched
    img = Shot();
    EXPECT_EQ(At(img, {244, 220}), kBrisko);
    EXPECT_EQ(At(img, {245, 220}), kWhite);
    EXPECT_EQ(At(img, {220, 247}), kBrisko);
    EXPECT_EQ(At(img, {220, 248}), kWhite);
}

TEST_F(Painted, ShapesLabelsAndTheWindowPicture) {
    ClearStage();
    const QImage img = Shot();
    EXPECT_EQ(At(img, {20, 20}), kWindowPicture) << "the window's picture at the top-left corner";
    EXPECT_EQ(At(img, {50, 50}), kWhite) << "drawn at its own size on the white window";
    EXPECT_EQ(At(img, {3, 200}), kBlack) << "the left wall";
    EXPECT_EQ(At(img, {500, 520}), kBlack) << "the floor slab";
    const QRect nuts = Px(f.lblnuts);
    EXPECT_GT(CountIn(img, nuts, kWhite), 20) << "NUTS: in white";
    EXPECT_GT(CountIn(img, nuts, kBlack), nuts.width() * nuts.height() / 2) << "on its black background";
    Do([this] { f.lblPause.Visible = true; });
    const QImage paused = Shot();
    const QRect pause = Px(f.lblPause);
    EXPECT_GT(CountIn(paused, pause, QColor(255, 0, 0)), 200) << "the red PAUSE";
}

// The program's own pictures, built into it: the title card over the window
// at start-up, the icon on the window.
TEST_F(Started, ShowsTheBuiltInTitleCardAtStartUp) {
    const QImage title = brisko::desktop::BuiltInPicture("pictitle.jpg").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(title.size(), QSize(839, 624));
    const QImage img = w.view().grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (QPoint p : {QPoint(0, 0), QPoint(100, 100), QPoint(300, 200), QPoint(592, 400)})
        EXPECT_EQ(At(img, p), At(title, p));
    EXPECT_FALSE(w.windowIcon().isNull());
}

// A story picture larger than the window is decoded only as far as it can
// show from where it stands; what the window shows is the same as with the
// whole picture, wherever it stands, as it moves, at the start and later.
TEST(BuiltInPictures, LoadedOnlyAsFarAsTheyShowPaintAsTheWholePicture) {
    GameWindow part, whole;
    whole.view().setPictureSource(brisko::desktop::BuiltInPicture);
    for (GameWindow* w : {&part, &whole}) {
        w->setWallClockRunning(false);
        w->start();
    }
    const QImage gameOver = brisko::desktop::BuiltInPicture("gameover.jpg").convertToFormat(QImage::Format_RGB32);
    const auto same = [&](const char* what) {
        const QImage shown = part.view().grab().toImage();
        EXPECT_EQ(shown, whole.view().grab().toImage()) << what;
        return shown.convertToFormat(QImage::Format_RGB32);
    };
    const auto both = [&](const std::function<void(brisko::frmBrisko&)>& change) {
        for (GameWindow* w : {&part, &whole}) ASSERT_TRUE(w->callGame([&] { change(w->game()); }));
    };
    same("title card");
    both([](brisko::frmBrisko& f) {
        f.pictitle.Visible = false;
        f.gameover.Visible = true;
    });
    // The game-over picture stands 32 pixels left of the window and 8 above.
    EXPECT_EQ(At(same("game over picture, standing left of and above the window"), {100, 100}),
              At(gameOver, {132, 108}));
    both([](brisko::frmBrisko& f) {
        f.gameover.Left = 3000;
        f.gameover.Top = 1500;
    });
    same("game over picture moved right and down");
    both([](brisko::frmBrisko& f) {
        f.gameover.Left = -4000;
        f.gameover.Top = -3000;
    });
    same("game over picture moved far left and up: a part not loaded before");
}

// The read-outs in the game's own fonts, on a plain and on a twice-dense
// screen: the digits' ink leaves as much room above as below, give or take
// one screen pixel.
TEST_F(Started, ReadOutDigitsSitInTheMiddleOfTheirFields) {
    Do([this] {
        f.pictitle.Visible = false;
        f.cmdgo.Visible = false;  // in play it is gone; here it would hide half the fields
        f.txtnuts.Text = "69";
        f.txtlives.Text = " 5";
        f.txtScore.Text = "75135";
        for (SceneObject* o : {&f.txtnuts, &f.txtlives, &f.txtScore, &f.txtLevel}) o->Visible = true;
    });
    for (const int scale : {1, 2}) {
        QImage img(w.view().size() * scale, QImage::Format_RGB32);
        img.setDevicePixelRatio(scale);
        w.view().render(&img);
        img.setDevicePixelRatio(1);
        for (const SceneObject* box : {&f.txtnuts, &f.txtlives, &f.txtScore, &f.txtLevel}) {
            const QRect field(Px(*box).topLeft() * scale, Px(*box).size() * scale);
            // Only the digits are this dark; the field's frame is a light grey.
            const QRect inside = field.adjusted(3 * scale, 3 * scale, -3 * scale, -3 * scale);
            int first = -1, last = -1;
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    if (At(img, {x, y}).lightness() < 100) {
                        if (first < 0) first = y;
                        last = y;
                        break;
                    }
            ASSERT_GE(first, 0) << box->name() << " shows no digits at " << scale << "x";
            const int above = first - field.top(), below = field.bottom() - last;
            EXPECT_LE(std::abs(above - below), scale) << box->name() << " at " << scale << "x: " << above
                                                      << " pixels above the digits, " << below << " below";
            EXPECT_GE(last - first + 1, field.height() / 3) << "digits of a readable size";
        }
    }
}

TEST(Geometry, TwipsBecomePixelsAtFifteenToOne) {
    EXPECT_EQ(PixelRect({3000, 3000, 675, 720}), QRect(200, 200, 45, 48));
    EXPECT_EQ(PixelRect({8800, -2000, 100, 12000}), QRect(586, -134, 7, 800)) << "edges floor, sizes round up";
    EXPECT_EQ(PixelRect({-5000, -5000, 1005, 195}), QRect(-334, -334, 67, 13));
    EXPECT_FALSE(PixelRect({0, 0, 0, 100}));
    EXPECT_FALSE(PixelRect({0, 0, -15, 100}));
    EXPECT_FALSE(PixelRect({std::numeric_limits<float>::quiet_NaN(), 0, 15, 15}));
    EXPECT_FALSE(PixelRect({0, std::numeric_limits<float>::infinity(), 15, 15}));
    EXPECT_TRUE(PixelRect({3e30f, 0, 3e30f, 15})) << "far away, yet a rectangle";
}

TEST_F(Painted, OnATwiceDenseScreenSpritePixelsAreDoubledExactly) {
    ClearStage();
    Place(f.briskoleft, 3000, 3000);
    QImage img(w.view().size() * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    img.fill(Qt::white);
    w.view().render(&img);
    img.setDevicePixelRatio(1);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 45; ++x)
            for (int d = 0; d < 4; ++d)
                ASSERT_EQ(At(img, {2 * (200 + x) + d % 2, 2 * (200 + y) + d / 2}), Checker(x, y)) << x << "," << y;
}

// Records the regions the drawing area repaints.
struct PaintLog : QObject {
    QRegion painted;
    int events = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(e)->region();
            ++events;
        }
        return false;
    }
};

TEST_F(Painted, RepaintsOnlyWhatChanged) {
    ClearStage();
    Place(f.briskoright, 3000, 3000);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(20);
    PaintLog log;
    w.view().installEventFilter(&log);

    const QRect before = Px(f.briskoright);
    Do([this] { f.briskoright.Left = 3050; });
    QTest::qWait(20);
    const QRect after = Px(f.briskoright);
    EXPECT_GE(log.events, 1);
    EXPECT_TRUE(log.painted.contains(before.united(after)));
    EXPECT_EQ(log.painted - QRegion(before.adjusted(-1, -1, 1, 1)) - QRegion(after.adjusted(-1, -1, 1, 1)), QRegion())
        << "nothing beyond the old and the new place";

    // Stopped game: hidden objects move, time passes, nothing is painted.
    log.events = 0;
    log.painted = {};
    Do([this] {
        f.TimeOff();
        f.briskoup.Visible = false;
        f.briskoup.Left = 2000;
    });
    for (int ms = 100; ms <= 3000; ms += 100) w.advanceTo(ms);
    QTest::qWait(20);
    EXPECT_EQ(log.events, 0);
    w.view().removeEventFilter(&log);
}

// Large text is copied from a picture made once; what shows is what Qt
// draws itself, wherever the baseline falls within a pixel, at any zoom
// and screen density, inside a clip; small text is left to Qt's own cache.
TEST(TextPictures, DrawTheVeryPixelsQtDraws) {
    const struct {
        int pixels;
        qreal zoom, dpr;
        QPointF baseline;
        bool kept;
    } cases[] = {
        {96, 1, 1, {10.25, 110.5}, true},  // PAUSE at 1x
        {16, 4, 1, {3.5, 20.75}, true},    // a read-out at 4x
        {16, 3, 2, {2.3, 21.1}, true},     // at 3x on a twice-dense screen
        {20, 2, 1, {5, 40}, false},        // small enough for Qt's cache
    };
    for (const auto& c : cases) {
        const auto draw = [&](QPointF at, auto&& text) {
            QImage img(QSize(420, 160) * c.dpr, QImage::Format_ARGB32_Premultiplied);
            img.setDevicePixelRatio(c.dpr);
            img.fill(QColor(40, 200, 90));
            QPainter p(&img);
            p.setClipRect(QRect(0, 0, 400, 150));
            p.translate(7, 3);  // where the scene stands in the window
            p.scale(c.zoom, c.zoom);
            QFont font(QStringLiteral("Liberation Serif"));
            font.setPixelSize(c.pixels);
            font.setItalic(true);
            p.setFont(font);
            p.setPen(QColor(200, 0, 30));
            text(p, at, QStringLiteral("PAUSE 0123"));
            return img;
        };
        const auto byQt = [](QPainter& p, QPointF at, const QString& t) { p.drawText(at, t); };
        brisko::desktop::TextPictures pictures;
        const auto copied = [&](QPainter& p, QPointF at, const QString& t) { pictures.draw(p, at, t); };
        const QPointF moved = c.baseline + QPointF(0.3, 1.45);
        EXPECT_EQ(draw(c.baseline, copied), draw(c.baseline, byQt))
            << c.pixels << " px at " << c.zoom << "x, density " << c.dpr;
        EXPECT_EQ(draw(c.baseline, copied), draw(c.baseline, byQt)) << "again, from the picture kept";
        EXPECT_EQ(draw(moved, copied), draw(moved, byQt)) << "somewhere else";
        EXPECT_EQ(pictures.kept(), c.kept ? 2 : 0);
    }
}

}  // namespace

int main(int argc, char** argv) { return brisko::desktop::testing::RunQtTests(argc, argv); }
