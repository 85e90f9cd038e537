// The replays played through the real window, offscreen: keys as Qt key
// events, NEXT as mouse clicks, the clock moved in uneven steps through the
// window's time hook. Each must pass its expectations and end in exactly the
// state the headless run ends in.
#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "desktop/keymap.h"
#include "desktop_fixture.h"
#include "game/state_dump.h"
#include "desktop/replay/desktop_driver.h"

namespace {

using brisko::script::DesktopDriver;

std::vector<std::filesystem::path> Replays() {
    std::vector<std::filesystem::path> v;
    for (const auto& e : std::filesystem::directory_iterator(std::string(BRISKO_SOURCE_DIR) + "/replays"))
        if (e.path().extension() == ".bsk") v.push_back(e.path());
    std::sort(v.begin(), v.end());
    return v;
}

TEST(StrokeFor, TypesTheCharacterTheGameExpects) {
    struct Case {
        std::int16_t code;
        int key;
    } cases[] = {{brisko::key::kRight, Qt::Key_6},      {brisko::key::kJump, Qt::Key_0},
                 {brisko::key::kThrow, Qt::Key_Space},  {brisko::key::kEsc, Qt::Key_Escape},
                 {brisko::key::kEnter, Qt::Key_Return}, {brisko::key::kPause, Qt::Key_P},
                 {brisko::key::kPause2, Qt::Key_P}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto k = brisko::script::StrokeFor(c.code);
        EXPECT_EQ(k.key, c.key);
        EXPECT_EQ(brisko::desktop::KeyToChar(k.key, k.modifiers, k.text), c.code);
    }
}

// Plays one replay headless and through the window and compares the ends.
void PlayBothWays(const std::filesystem::path& file) {
    const auto read = brisko::script::ReadScript(file.string());
    ASSERT_TRUE(read && !read->empty()) << file;
    const auto& lines = *read;

    std::ostringstream headlessOut;
    brisko::script::HeadlessDriver headless;
    brisko::script::Runner h(headless, headlessOut, "headless");
    h.runAll(lines);
    EXPECT_EQ(h.result().failed, 0) << headlessOut.str();
    EXPECT_GT(h.result().passed, 10);

    brisko::desktop::GameWindow window;
    window.setWallClockRunning(false);
    window.start();
    window.show();
    DesktopDriver desktop(window, DesktopDriver::Pace::Steps);
    std::ostringstream desktopOut;
    brisko::script::Runner d(desktop, desktopOut, "desktop");
    d.runAll(lines);
    EXPECT_EQ(d.result().failed, 0) << desktopOut.str();
    EXPECT_EQ(d.result().passed, h.result().passed);

    EXPECT_EQ(desktop.now(), headless.game().clock.now());
    EXPECT_EQ(brisko::StateHash(headless.game()), brisko::StateHash(window.game()));
    EXPECT_EQ(brisko::StatePicture(headless.game()).firstDifference(brisko::StatePicture(window.game())), "")
        << "headless -> desktop";
}

TEST(Replays, EndInTheSameStateThroughTheWindowAsHeadless) {
    const auto files = Replays();
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        SCOPED_TRACE(f.filename().string());
        PlayBothWays(f);
    }
}

}  // namespace

int main(int argc, char** argv) { return brisko::desktop::testing::RunQtTests(argc, argv); }
