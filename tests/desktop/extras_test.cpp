// The window over the extras: Backspace held rewinds the game, a game closed
// in the middle of level 5 comes back by File > Continue at the next start
// exactly as it was, and a kept game tampered with is refused once.
#include <QAction>
#include <QTest>

#include "desktop_fixture.h"
#include "files/files.h"
#include "game/state_dump.h"
#include "script/script.h"

namespace brisko::desktop::testing {
namespace {

const std::vector<script::ParsedLine>& WholeGame() {
    static const auto lines = [] {
        files::ReadResult r = files::ReadFile(std::string(BRISKO_SOURCE_DIR) + "/replays/whole_game.bsk", 1 << 20);
        return script::ParseScript(r.text);
    }();
    return lines;
}

// Plays lines of the whole game into the window as the player would, up to
// the first line of level `level`'s comment plus `more` lines.
void PlayInto(GameWindow& w, qint64& wall, int level, int more) {
    const std::string mark = "# Level " + std::to_string(level);
    files::ReadResult r = files::ReadFile(std::string(BRISKO_SOURCE_DIR) + "/replays/whole_game.bsk", 1 << 20);
    int line = 0, n = 0;
    for (std::size_t at = 0, next; at < r.text.size(); at = next + 1) {
        next = r.text.find('\n', at);
        ++n;
        if (r.text.compare(at, mark.size(), mark) == 0) {
            line = n;
            break;
        }
    }
    ASSERT_GT(line, 0);
    int after = 0;
    for (const script::ParsedLine& l : WholeGame()) {
        if (l.line > line && ++after > more) break;
        const script::Command& c = *l.command;
        if (c.op == script::Op::Wait) {
            WakeUntil(w, wall, wall + c.ms);
        } else if (c.op == script::Op::Key) {
            w.session().pressKey(1, c.key, false);
            w.session().releaseKey(1, false);
        } else if (c.op == script::Op::Next) {
            w.session().mouseDown(&w.game().cmdgo);
            w.session().mouseUp(&w.game().cmdgo);
        }
    }
}

struct Kept : HandClockWindow {
    QString folder = QString::fromStdString(files::FolderOf(w.settings().file().toStdString()));
    void SetUp() override {
        HandClockWindow::SetUp();
        QFile::remove(folder + "/continue.bsk");
        w.keepProgress();
    }
};

TEST_F(Kept, BackspaceHeldRewindsAndAGameClosedInLevel5ContinuesAsItWas) {
    PlayInto(w, wall, 5, 200);
    ASSERT_TRUE(w.session().inPlay());
    const std::int64_t from = w.game().clock.now();
    QTest::keyPress(&w, Qt::Key_Backspace);
    EXPECT_TRUE(w.extras().rewinding());
    EXPECT_EQ(w.plannedWake() - w.wallTime(), shell::Extras::kRewindFrameMs);
    WakeUntil(w, wall, wall + 300);
    QTest::keyRelease(&w, Qt::Key_Backspace);
    EXPECT_FALSE(w.extras().rewinding());
    EXPECT_LT(w.game().clock.now(), from - 500);
    WakeUntil(w, wall, wall + 800);
    const std::uint64_t hash = StateHash(w.game());
    w.close();

    qint64 wall2 = 0;
    GameWindow again;
    again.setWallClockSource([&wall2] { return wall2; });
    again.start();
    again.keepProgress();
    QAction* cont = again.findChild<QAction*>(QStringLiteral("mnuContinue"));
    ASSERT_TRUE(cont);
    EXPECT_TRUE(cont->isEnabled());
    cont->trigger();
    EXPECT_EQ(StateHash(again.game()), hash);
    EXPECT_FALSE(cont->isEnabled());
}

TEST_F(Kept, ATamperedKeptGameIsRefusedWithOneMessage) {
    PlayInto(w, wall, 2, 40);
    w.close();
    const std::string path = folder.toStdString() + "/continue.bsk";
    files::ReadResult r = files::ReadFile(path, 1 << 20);
    ASSERT_TRUE(r.ok());
    const auto at = r.text.rfind("wait ");
    ASSERT_NE(at, std::string::npos);
    r.text.insert(at + 5, "1");
    ASSERT_TRUE(files::WriteFile(path, r.text).ok);

    GameWindow again;
    std::vector<QString> boxes;
    again.setMessageBoxHook([&](const QString&, const QString& text) { boxes.push_back(text); });
    again.setWallClockRunning(false);
    again.start();
    again.keepProgress();
    again.findChild<QAction*>(QStringLiteral("mnuContinue"))->trigger();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("could not be brought back")));
    EXPECT_TRUE(again.game().pictitle.Visible);
    EXPECT_TRUE(QFile::exists(folder + "/continue.bsk.bad"));
    EXPECT_FALSE(QFile::exists(folder + "/continue.bsk"));
}

}  // namespace
}  // namespace brisko::desktop::testing

int main(int argc, char** argv) { return brisko::desktop::testing::RunQtTests(argc, argv); }
