// The game's sound: the mixer, the sound files, the cues of real play mixed
// on SDL's dummy device (SDL_AUDIODRIVER=dummy runs the real callback with no
// sound card), the mute and the settings that remember it.
#include "desktop/audio.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>

#include "desktop/settings.h"
#include "desktop_fixture.h"
#include "game/cues.h"

namespace {

using brisko::desktop::Audio;
using brisko::desktop::DecodeWav;
using brisko::desktop::GameWindow;
using brisko::desktop::MixVoices;
using brisko::desktop::PlayerInput;
using brisko::desktop::Settings;
using brisko::desktop::Voice;
using Samples = std::vector<std::int16_t>;

// The lines the program writes to standard error while one of these lives.
struct Warnings {
    // Static because the handler is a captureless lambda, which cannot reach this object. Only one
    // Warnings may be live at a time.
    static inline QStringList* lines = nullptr;
    QStringList got;
    QtMessageHandler old;
    // The handler is installed before lines is set, so any message arriving in between is dropped
    // rather than written through a null pointer.
    Warnings()
        : old(qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
              // Only lines beginning with "brisko:" are kept, so Qt's own output does not change
              // the counts.
              if (lines && m.startsWith("brisko:")) *lines << m;
          })) {
        lines = &got;
    }
    // The old handler is restored and the pointer cleared, so that a later message does not go
    // into this object's list after it is destroyed.
    ~Warnings() {
        qInstallMessageHandler(old);
        lines = nullptr;
    }
};

// Reads and decodes the named WAV file from the assets sound folder. Failures are recorded with
// EXPECT, and the test goes on with whatever samples came back. Every sound must be at 22050 Hz.
Samples SoundFile(const char* name) {
    QFile file(QStringLiteral(BRISKO_ASSETS_DIR "/sounds/%1.wav").arg(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = file.readAll();
    Samples s;
    int rate = 0;
    std::string error;
    EXPECT_TRUE(DecodeWav(std::span(bytes.constData(), static_cast<std::size_t>(bytes.size())), s, rate, error))
        << name << ": " << error;
    EXPECT_EQ(rate, 22050);
    return s;
}

// std::search looks for the whole sound as one unbroken run in the stream. A mix that overlapped
// it with another voice no longer contains the run.
bool Contains(const Samples& stream, const Samples& sound) {
    return std::search(stream.begin(), stream.end(), sound.begin(), sound.end()) != stream.end();
}

// Worked example: loud+loud+soft gives 30000+30000-5000 = 55000, clamped to 32767. Then
// -30000-30000+30000 = -30000 and 100+100+5 = 205. Clamping each sum first would give -32768+30000
// = -2768 instead. soft has 6 samples, so after 4 frames it is still playing.
TEST(Mixer, SumsOverlappingVoicesWithSaturationAndFreesFinishedOnes) {
    const Samples loud{30000, 30000, -30000, 100};
    const Samples quiet{1000, -1000};
    const Samples soft{-5000, -5000, 30000, 5, 7, 9};
    struct Case {
        const char* what;
        std::vector<const Samples*> voices;
        Samples out;
        int playing;
    } cases[] = {
        {"silence", {}, {0, 0, 0, 0}, 0},
        {"one voice, padded with silence", {&quiet}, {1000, -1000, 0, 0}, 0},
        {"two voices sum", {&loud, &quiet}, {31000, 29000, -30000, 100}, 0},
        {"the sum saturates, not wraps", {&loud, &loud}, {32767, 32767, -32768, 200}, 0},
        {"summed before clamping", {&loud, &loud, &soft}, {32767, 32767, -30000, 205}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Voice> voices;
        for (const Samples* s : c.voices) voices.push_back(Voice{s, 0, 0, 0});
        // The output is pre-filled with 1234, which proves that every frame is written, including
        // the silence after a short voice ends.
        Samples out(4, 1234);
        EXPECT_EQ(MixVoices(voices, out.data(), 4), c.playing);
        EXPECT_EQ(out, c.out);
        // A voice whose samples pointer is null is one that has finished. The count of non-null
        // ones must match what MixVoices returned.
        EXPECT_EQ(std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.samples; }), c.playing);
    }
    // A voice goes on where the last buffer left it.
    std::vector<Voice> one{Voice{&soft, 0, 0, 0}};
    // The first call mixes soft's first 4 samples. The second gets its last two, 7 and 9, then
    // silence, and reports nothing still playing.
    Samples out(4);
    MixVoices(one, out.data(), 4);
    EXPECT_EQ(MixVoices(one, out.data(), 4), 0);
    EXPECT_EQ(out, (Samples{7, 9, 0, 0}));
}

// Sound lengths are counted in samples at 22050 Hz. The upper bound of 22050 × 5 keeps every cue
// under five seconds.
TEST(SoundFiles, EveryCueHasOneAndBrokenFilesAreRefused) {
    for (std::string_view cue : brisko::cue::kAll) {
        const std::string name(cue);
        SCOPED_TRACE(name);
        const Samples s = SoundFile(name.c_str());
        EXPECT_GT(s.size(), 1000u);
        EXPECT_LT(s.size(), 22050u * 5) << "nothing loops or drags on";
    }
    QFile file(BRISKO_ASSETS_DIR "/sounds/jump.wav");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    // Overwrites bytes starting at the given offset in a copy of a good file. The offsets follow
    // the canonical WAV header: 0 is the RIFF tag, 16 the fmt chunk size, 22 the channel count, 34
    // the bits per sample.
    auto patched = [&good](int at, std::initializer_list<char> bytes) {
        QByteArray b = good;
        for (char c : bytes) b[at++] = c;
        return b;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
    } bad[] = {
        {"empty", QByteArray()},
        {"not RIFF", patched(0, {'R', 'I', 'F', 'X'})},
        {"cut short", good.left(good.size() / 2)},
        {"stereo", patched(22, {2, 0})},
        {"8-bit", patched(34, {8, 0})},
        {"a chunk longer than the file", patched(16, {'\xff', '\xff', '\xff', '\x7f'})},
        {"no fmt chunk", good.left(12)},
    };
    // Each broken file must be refused with an error message, not just with a false result.
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        Samples s;
        int rate = 0;
        std::string error;
        EXPECT_FALSE(
            DecodeWav(std::span(c.bytes.constData(), static_cast<std::size_t>(c.bytes.size())), s, rate, error));
        EXPECT_FALSE(error.empty());
    }
}

// The window shown, on the dummy device, with every mixed sample recorded.
struct Playing : ::testing::Test {
    // w is declared before f, so the game f refers to exists by the time f is initialised.
    GameWindow w;
    brisko::frmBrisko& f = w.game();
    // The tap is fed from the device's mixing, away from the test's own flow, so heard is only
    // touched under lock.
    std::mutex lock;
    Samples heard;
    void SetUp() override {
        ASSERT_EQ(qgetenv("SDL_AUDIODRIVER"), "dummy");
        w.audio().setTap([this](const std::int16_t* s, int n) {
            std::lock_guard<std::mutex> hold(lock);
            heard.insert(heard.end(), s, s + n);
        });
        // Wall-clock time is held, so game time moves only through advanceTo and the test's steps
        // are repeatable.
        w.setWallClockRunning(false);
        w.start();
    }
    Samples Heard() {
        std::lock_guard<std::mutex> hold(lock);
        return heard;
    }
    void Show() {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    // NEXT to the story, NEXT into level 1, pressed by the player.
    void IntoPlay() {
        const PlayerInput next{PlayerInput::Kind::Next, 0, {}};
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(w.callGame(
                [this] {
                    f.cmdgo.SetFocus();
                    f.cmdgo.onClick();
                },
                &next));
        ASSERT_EQ(f.scene.focus(), &f.clicker);
    }
    // True once at least the whole file's worth of samples of that cue has been mixed. The file is
    // decoded again on every call.
    bool AllMixed(const char* cue) { return w.audio().samplesMixed(cue) >= SoundFile(cue).size(); }
};

// Covers, in order: silence before any input, overlapping cues once playing, pausing when quiet,
// closing after Audio::kQuietCloseMs, reopening on the next cue, and closing mid-sound.
TEST_F(Playing, CuesOfPlayAreMixedOnTheDeviceWhichPausesAndClosesWhenQuiet) {
    const Audio& a = w.audio();
    Show();
    // Until the player does something, cues pass in silence: a game left on
    // its title card opens no device (its jingle is not heard).
    QTest::qWait(100);
    EXPECT_EQ(a.state(), Audio::State::Closed) << "nothing opens before the player's first input";
    EXPECT_EQ(a.counters().opens, 0u);
    EXPECT_EQ(a.samplesMixed("title"), 0u);

    // NEXT twice opens the device, then a jump and a thrown acorn, one
    // straight after the other: both sound, over each other.
    IntoPlay();
    EXPECT_EQ(a.state(), Audio::State::Open);
    EXPECT_EQ(a.rate(), 22050);
    // At most 512 frames per buffer, about 23 ms at 22050 Hz.
    EXPECT_LE(a.bufferFrames(), 512);
    ASSERT_TRUE(w.callGame([this] { f.clicker.onKeyPress('0'); }));
    // The loop runs four times, for 200 ms of game time between the two key presses.
    for (int ms = 50; ms <= 200; ms += 50) w.advanceTo(f.clock.now() + 50);
    ASSERT_TRUE(w.callGame([this] { f.clicker.onKeyPress(' '); }));
    w.advanceTo(f.clock.now() + 50);
    EXPECT_TRUE(a.running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return AllMixed("jump") && AllMixed("throw"); }, 3000));
    EXPECT_GE(a.samplesMixed("next"), SoundFile("next").size()) << "NEXT sounds too";
    EXPECT_EQ(a.samplesMixed("death"), 0u) << "and only what happened";
    EXPECT_EQ(a.samplesMixed("throw_refused"), 0u);
    // Two NEXT cues, the jump and the throw give at least 4 voices.
    EXPECT_GE(a.counters().voicesStarted, 4u);
    const Samples all = Heard();
    EXPECT_FALSE(Contains(all, SoundFile("jump"))) << "the two overlap, so neither is heard alone";
    EXPECT_FALSE(Contains(all, SoundFile("throw")));

    // Quiet: paused at once, closed a little later; the next cue opens it again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !a.running(); }, 3000));
    // The close comes Audio::kQuietCloseMs after the pause, so the wait allows that plus a margin.
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.state() == Audio::State::Closed; }, Audio::kQuietCloseMs + 3000));
    const auto opens = a.counters().opens.load();
    // squash plays on its own, so its samples must turn up unbroken in what was heard, unlike the
    // overlapping pair above.
    w.Cue("squash");
    EXPECT_EQ(a.state(), Audio::State::Open);
    EXPECT_EQ(a.counters().opens, opens + 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return AllMixed("squash"); }, 3000));
    EXPECT_TRUE(Contains(Heard(), SoundFile("squash")));

    // Closing the window in the middle of a sound ends it cleanly.
    w.Cue("game_over");
    w.close();
    EXPECT_EQ(a.state(), Audio::State::Closed);
}

// Muting before the window shows must keep the device closed through real play: no opens and no
// frames mixed.
TEST_F(Playing, MutedNothingIsOpenedOrPlayedAndTheChoiceIsKept) {
    QAction* sound = w.findChild<QAction*>("mnuSound");
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->isChecked());
    sound->trigger();  // muted before anything plays
    EXPECT_FALSE(sound->isChecked());
    EXPECT_TRUE(w.audio().muted());
    Show();
    IntoPlay();
    w.Cue("jump");
    QTest::qWait(100);
    EXPECT_EQ(w.audio().state(), Audio::State::Closed);
    EXPECT_EQ(w.audio().counters().opens, 0u);
    EXPECT_EQ(w.audio().counters().framesMixed, 0u);

    // Ctrl+M turns it on and off.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w.view(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(sound->isChecked());
    EXPECT_FALSE(w.audio().muted());
    QTest::keyClick(&w.view(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_FALSE(sound->isChecked());
    EXPECT_TRUE(w.audio().muted());

    // The next run starts muted; turning the sound on again is kept too.
    {
        // A new GameWindow reads the choice back from the settings, so this one starts muted and
        // its trigger turns the sound on for the third.
        GameWindow next;
        EXPECT_TRUE(next.audio().muted());
        EXPECT_FALSE(next.findChild<QAction*>("mnuSound")->isChecked());
        next.findChild<QAction*>("mnuSound")->trigger();
    }
    GameWindow third;
    EXPECT_FALSE(third.audio().muted());
    EXPECT_TRUE(third.findChild<QAction*>("mnuSound")->isChecked());
    // Muting while a sound plays stops it and closes the device.
    third.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&third));
    QTest::qWait(20);
    // Nothing opens before the player's first input, so playerArrived comes before play.
    third.audio().playerArrived();
    third.audio().play("title");
    EXPECT_EQ(third.audio().state(), Audio::State::Open);
    third.findChild<QAction*>("mnuSound")->trigger();
    EXPECT_EQ(third.audio().state(), Audio::State::Closed);
}

// With a driver name SDL cannot use, every cue is played. Only one warning line may come out, and
// the state becomes Failed.
TEST(NoDevice, TheGameGoesOnInSilenceAfterOneLine) {
    const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    Warnings warnings;
    {
        Audio a;
        for (std::string_view cue : brisko::cue::kAll) a.play(cue);
        EXPECT_EQ(a.state(), Audio::State::Failed);
        a.play("jump");
        a.close();
    }
    // The driver is restored before the assertions, so a failing ASSERT cannot leave later tests
    // on the bad driver.
    qputenv("SDL_AUDIODRIVER", driver);
    ASSERT_EQ(warnings.got.size(), 1) << warnings.got.join("\n").toStdString();
    EXPECT_TRUE(warnings.got[0].contains("no sound")) << warnings.got[0].toStdString();
}

// ---- Settings -------------------------------------------------------------------

QByteArray Garbage() {
    // The length is given explicitly, so every byte of the text is kept, including zero bytes that
    // would end a C string.
    const char text[] = "\x00\xff\x13[[[=\n\x01garbage without a value\n";
    return QByteArray(text, sizeof text - 1);
}

// path is declared after dir, so the temporary folder exists when path is built from it. Write
// creates any missing parent folders.
struct SettingsFile : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath("brisko/brisko.ini");
    void Write(const QByteArray& text) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_F(SettingsFile, ReadsWhatWasSavedAndFallsBackToDefaultsWithOneLine) {
    // What a case expects of the settings read: the defaults but where it
    // says otherwise.
    struct Read {
        // The defaults that every case starts from: sound, smooth walking and pause-when-away on,
        // not full screen, zoom 0, no levels reached.
        bool sound = true, smooth = true, pauseAway = true, fullScreen = false;
        int zoom = 0;
        std::set<int> levels;
    };
    struct Case {
        const char* what;
        std::optional<QByteArray> text;  // none: no file
        Read read;
        // The number of warning lines expected. Several bad values in one file still give a single
        // line.
        int warnings;
    } cases[] = {
        {"no file", std::nullopt, {}, 0},
        {"sound off", "[General]\nsound=false\n", {.sound = false, .levels = {}}, 0},
        {"sound on", "[General]\nsound=true\n", {}, 0},
        {"a value that is no boolean", "[General]\nsound=loud\n", {}, 1},
        {"garbage", Garbage(), {}, 1},
        {"other keys are let be", "[General]\ncolour=3\nsound=false\n", {.sound = false, .levels = {}}, 0},
        {"every setting",
         "[General]\nsound=false\nsmoothWalking=false\npauseWhenAway=false\nzoom=3\nfullScreen=true\n"
         "levelsReached=\"2,3,11\"\n",
         {false, false, false, true, 3, {2, 3, 11}},
         0},
        {"one level, written unquoted", "[General]\nlevelsReached=7\n", {.levels = {7}}, 0},
        {"levels as a list", "[General]\nlevelsReached=2, 9\n", {.levels = {2, 9}}, 0},
        // One bad value costs that setting alone, and one line names them all.
        {"nonsense in every new key",
         "[General]\nsound=false\nsmoothWalking=2\nzoom=0\nfullScreen=maybe\nlevelsReached=2,12\n",
         {.sound = false, .levels = {}},
         1},
        {"a zoom too large", "[General]\nzoom=99\n", {}, 1},
        {"a zoom that is no number", "[General]\nzoom=big\nsound=false\n", {.sound = false, .levels = {}}, 1},
        {"a level that is no number", "[General]\nlevelsReached=2,x\n", {}, 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A file of its own for each case.
        path = dir.filePath(QStringLiteral("case%1/brisko/brisko.ini").arg(++n));
        if (c.text) Write(*c.text);
        Warnings warnings;
        Settings s(path);
        EXPECT_EQ(s.sound(), c.read.sound);
        EXPECT_EQ(s.smoothWalking(), c.read.smooth);
        EXPECT_EQ(s.pauseWhenAway(), c.read.pauseAway);
        EXPECT_EQ(s.fullScreen(), c.read.fullScreen);
        EXPECT_EQ(s.zoom(), c.read.zoom);
        EXPECT_EQ(s.levelsReached(), c.read.levels);
        EXPECT_EQ(warnings.got.size(), c.warnings) << warnings.got.join("\n").toStdString();
    }
    // Not a file at all.
    path = dir.filePath("folder/brisko/brisko.ini");
    // A folder sits where the file should be. Reading must fall back to the defaults with one
    // warning.
    QDir().mkpath(path);
    Warnings warnings;
    EXPECT_TRUE(Settings(path).sound());
    EXPECT_EQ(warnings.got.size(), 1);
}

TEST_F(SettingsFile, ChangesAreWrittenWholeAndAFolderThatCannotBeWrittenIsNoCrash) {
    {
        Settings s(path);
        s.setSound(false);
    }
    EXPECT_FALSE(Settings(path).sound());
    // Only brisko.ini may remain in the folder, with no temporary file left beside it.
    EXPECT_EQ(QDir(dir.filePath("brisko")).entryList(QDir::Files), QStringList{"brisko.ini"}) << "no temporary left";
    Write("[General]\nsound=loud\n");
    {
        Settings s(path);
        s.setSound(false);
    }
    EXPECT_FALSE(Settings(path).sound()) << "a corrupt file is replaced by a good one";

    // Every setting written is read back, and a change of one keeps the others.
    {
        Settings s(path);
        s.setSmoothWalking(false);
        s.setPauseWhenAway(false);
        s.setZoom(2);
        s.setFullScreen(true);
        // Levels add to those already stored: {3, 2} and then {5, 40} give {2, 3, 5}, with 40
        // dropped as beyond the menu.
        s.addLevelsReached({3, 2});
        s.addLevelsReached({5, 40});  // beyond the menu: not kept
    }
    {
        Settings s(path);
        EXPECT_FALSE(s.sound());
        EXPECT_FALSE(s.smoothWalking());
        EXPECT_FALSE(s.pauseWhenAway());
        EXPECT_EQ(s.zoom(), 2);
        EXPECT_TRUE(s.fullScreen());
        EXPECT_EQ(s.levelsReached(), (std::set<int>{2, 3, 5}));
        // Changing the sound afterwards must leave the levels as stored, as the two reads after
        // the block check.
        s.setSound(true);
    }
    EXPECT_EQ(Settings(path).levelsReached(), (std::set<int>{2, 3, 5}));
    EXPECT_TRUE(Settings(path).sound());

    // The folder's place is taken by a file: nothing can be written there.
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Warnings warnings;
    Settings s(dir.filePath("blocked/brisko/brisko.ini"));
    s.setSound(false);
    s.setSound(true);
    s.setSound(false);
    s.setZoom(3);
    s.addLevelsReached({4});
    EXPECT_FALSE(s.sound()) << "the game goes on with the player's choice";
    EXPECT_EQ(s.zoom(), 3);
    EXPECT_EQ(s.levelsReached(), std::set<int>{4});
    EXPECT_EQ(warnings.got.size(), 1) << warnings.got.join("\n").toStdString();
}

// The player's settings file a link to a file of theirs elsewhere: the game
// reads it, and a change made in the window (Ctrl+M) is never written
// through the link, said once; the choice lasts while the game runs.
TEST(SettingsInTheWindow, ALinkIsNeverWrittenThrough) {
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString mine = outside.filePath("dotfiles-brisko.ini");
    const QByteArray text = "[General]\nsound=true\nlevelsReached=4\n";
    {
        QFile f(mine);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // This is the real user settings path. The test replaces it with a link and removes the link
    // at the end.
    const QString user = Settings::UserFile();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(user).absolutePath()));
    QFile::remove(user);
    ASSERT_TRUE(QFile::link(mine, user));
    {
        Warnings warnings;
        GameWindow w;
        w.setWallClockRunning(false);
        w.start();
        EXPECT_EQ(w.settings().levelsReached(), std::set<int>{4}) << "read through the link";
        QAction* sound = w.findChild<QAction*>("mnuSound");
        ASSERT_NE(sound, nullptr);
        // Three triggers turn the sound from on to off, to on, to off. The warning is still given
        // only once.
        sound->trigger();
        sound->trigger();
        sound->trigger();
        EXPECT_FALSE(sound->isChecked());
        EXPECT_FALSE(w.settings().sound());
        ASSERT_EQ(warnings.got.size(), 1) << warnings.got.join("\n").toStdString();
        EXPECT_EQ(warnings.got[0], "brisko: Could not keep " + user +
                                       " (is a symbolic link, and the game does not write through one): changes last "
                                       "until the game ends");
    }
    QFile f(mine);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), text) << "the player's file is as it was";
    EXPECT_EQ(QFileInfo(user).symLinkTarget(), mine) << "the link is as it was";
    QFile::remove(user);
}

}  // namespace

// Test startup and the Qt application are left to RunQtTests.
int main(int argc, char** argv) { return brisko::desktop::testing::RunQtTests(argc, argv); }
