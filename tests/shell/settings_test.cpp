// The settings: the text of brisko.ini read and written by the table of
// settings, and the file kept safe from what may be found in its place.
#include "shell/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/files.h"

namespace brisko::shell {
// Values in a failure message: as the file would hold them.
void PrintTo(const SettingValues& v, std::ostream* os) { *os << WriteSettings(v); }
}  // namespace brisko::shell

namespace {

namespace fs = std::filesystem;
using namespace brisko::shell;

// Values: the defaults but for the numbers and the levels given.
SettingValues V(std::initializer_list<std::pair<const char*, int>> numbers = {}, std::set<int> levels = {}) {
    // setLevels is called even when no levels are given, so V() is all defaults only while the
    // default levelsReached is empty, which the written default text shows it is.
    SettingValues v;
    for (const auto& [name, n] : numbers) v.setNumber(name, n);
    v.setLevels("levelsReached", std::move(levels));
    return v;
}

// Values: the defaults but for the keys given.
SettingValues Keys(std::initializer_list<std::pair<const char*, std::vector<std::string>>> keys) {
    SettingValues v;
    for (const auto& [name, k] : keys) v.setKeys(name, k);
    return v;
}

// nonsense lists, in the order found, the settings whose values were dropped for their defaults.
// badLine is 0 when every line reads as a setting; otherwise it is the number of the first line
// that does not, and parsing still keeps what the other lines hold.
TEST(SettingsText, IsReadAsTheGameAndQSettingsWroteIt) {
    struct Case {
        const char* what;
        std::string text;
        SettingValues read;
        std::vector<std::string> nonsense;
        int badLine;
    } cases[] = {
        {"nothing", "", {}, {}, 0},
        {"what the game writes",
         "[General]\nsound=false\nsmoothWalking=false\npauseWhenAway=false\nzoom=3\nfullScreen=true\n"
         "levelsReached=2,3,11\n",
         V({{"sound", 0}, {"smoothWalking", 0}, {"pauseWhenAway", 0}, {"fullScreen", 1}, {"zoom", 3}}, {2, 3, 11}),
         {},
         0},
        {"levels as QSettings quoted them", "[General]\nlevelsReached=\"2,3,11\"\n", V({}, {2, 3, 11}), {}, 0},
        {"levels as a list with spaces", "[General]\nlevelsReached=2, 9\n", V({}, {2, 9}), {}, 0},
        {"one level", "[General]\nlevelsReached=7\n", V({}, {7}), {}, 0},
        {"no level", "[General]\nlevelsReached=\n", {}, {}, 0},
        {"QSettings' empty list", "[General]\nlevelsReached=@Invalid()\n", {}, {}, 0},
        {"booleans in any case, with spaces and CRLF",
         "[General]\r\n sound = FALSE \r\nfullScreen=True\r\n",
         V({{"sound", 0}, {"fullScreen", 1}}),
         {},
         0},
        {"comments and blank lines", "; a comment\n# another\n\n[General]\n\nsound=false\n", V({{"sound", 0}}), {}, 0},
        {"keys before any section are General's", "zoom=2\n", V({{"zoom", 2}}), {}, 0},
        {"the same key in another section is not the game's", "[Other]\nsound=false\n", {}, {}, 0},
        {"the last of two lines counts", "[General]\nzoom=99\nzoom=4\n", V({{"zoom", 4}}), {}, 0},
        // Nonsense costs that setting alone.
        {"a boolean that is none", "[General]\nsound=loud\nzoom=2\n", V({{"zoom", 2}}), {"sound"}, 0},
        {"zoom out of range", "[General]\nzoom=0\nsound=false\n", V({{"sound", 0}}), {"zoom"}, 0},
        {"zoom too large", "[General]\nzoom=17\n", {}, {"zoom"}, 0},
        {"zoom no number", "[General]\nzoom=-3\n", {}, {"zoom"}, 0},
        {"a level out of range",
         "[General]\nlevelsReached=2,12\nsound=false\n",
         V({{"sound", 0}}),
         {"levelsReached"},
         0},
        {"a level no number", "[General]\nlevelsReached=2,x\n", {}, {"levelsReached"}, 0},
        {"nonsense everywhere",
         "[General]\nsmoothWalking=2\nzoom=big\nfullScreen=maybe\nlevelsReached=1e9\n",
         {},
         {"smoothWalking", "zoom", "fullScreen", "levelsReached"},
         0},
        // What is no settings file: what can be read still stands.
        {"garbage after the levels",
         "[General]\nlevelsReached=4,5\n\x01garbage without a value\nsound=false\n",
         V({{"sound", 0}}, {4, 5}),
         {},
         3},
        {"a NUL", std::string("[General]\nzoom=5\nsound=f\0alse\n", 29), V({{"zoom", 5}}), {}, 3},
        {"a line that is no key", "[General]\njust words\nzoom=6\n", V({{"zoom", 6}}), {}, 2},
        {"a broken section", "[General\nzoom=6\n", V({{"zoom", 6}}), {}, 1},
        {"bytes of a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), {}, {}, 1},
        // The player's keys: known names, at most two, each once.
        {"keys", "[General]\njumpKeys=Space, KeyJ\nthrowKeys=\n", Keys({{"jumpKeys", {"Space", "KeyJ"}}, {"throwKeys", {}}}), {}, 0},
        {"a key named twice", "[General]\njumpKeys=Space,Space\n", Keys({{"jumpKeys", {"Space"}}}), {}, 0},
        {"three keys", "[General]\njumpKeys=KeyA,KeyB,KeyC\n", {}, {"jumpKeys"}, 0},
        {"a key of no name", "[General]\njumpKeys=Banana\n", {}, {"jumpKeys"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ParsedSettings p = ParseSettings(c.text);
        EXPECT_EQ(p.values, c.read);
        EXPECT_EQ(p.nonsense, c.nonsense);
        EXPECT_EQ(p.badLine, c.badLine);
    }
    // The text of the bad line is given with a control byte as \x1b and a quote as \", and without
    // its newline.
    EXPECT_EQ(ParseSettings("[General]\n\x1b[2J=\"\n").badText, "\\x1b[2J=\\\"") << "quoted escaped";
}

// v is never reset, so each round trip checks every row changed so far, not only the current one.
TEST(SettingsText, EverySettingOfTheTableIsWrittenAndReadBack) {
    // Each row on a value that is not its default: a row added to the table
    // is kept in the file with nothing more.
    SettingValues v;
    for (const SettingRow& row : kSettingRows) {
        SCOPED_TRACE(std::string(row.name));
        switch (row.type) {
            case SettingType::Bool:
                EXPECT_TRUE(v.setNumber(row.name, !row.fallback));
                break;
            case SettingType::Int:
                // An Int row goes to hi, or to lo when hi is its default, so the value always
                // differs from the default and stays in range.
                EXPECT_TRUE(v.setNumber(row.name, row.fallback == row.hi ? row.lo : row.hi));
                break;
            case SettingType::Levels:
                EXPECT_TRUE(v.setLevels(row.name, {row.lo, row.hi}));
                break;
            case SettingType::Keys:
                // &row - kSettingRows is the row's index: the first row gets KeyA, the second
                // KeyB, and so on, each paired with Digit9.
                EXPECT_TRUE(v.setKeys(row.name, {"Key" + std::string(1, char('A' + (&row - kSettingRows))), "Digit9"}));
                break;
        }
        const ParsedSettings back = ParseSettings(WriteSettings(v));
        EXPECT_EQ(back.values, v);
        EXPECT_TRUE(back.nonsense.empty());
        EXPECT_EQ(back.badLine, 0);
    }
    // A fresh SettingValues writes every row except zoom, which stays out of the text until a zoom
    // is chosen.
    EXPECT_EQ(WriteSettings(SettingValues()),
              "[General]\nsound=true\nsmoothWalking=true\npauseWhenAway=true\nfullScreen=false\nlevelsReached=\n"
              "wholeZoomOnly=false\nrewind=true\nlevelTimer=false\nghost=false\nwalkLeftKeys=ArrowLeft,Numpad4\nwalkRightKeys=ArrowRight,Numpad6\n"
              "climbUpKeys=ArrowUp,Numpad8\nclimbDownKeys=ArrowDown,Numpad2\njumpKeys=KeyZ,Numpad0\nthrowKeys=Space\n"
              "pauseKeys=Escape,KeyP\nrewindKeys=Backspace\ntouchControls=true\n")
        << "a zoom not chosen is left out";
    // Values out of range are brought into it, or left out.
    v.setNumber("zoom", 2);
    // setNumber clamps 99 to 16 and reports success. Read from a file, by contrast, an
    // out-of-range zoom is nonsense and the default stands.
    EXPECT_TRUE(v.setNumber("zoom", 99));
    EXPECT_EQ(v.number("zoom"), 16);
    // setLevels returns false when it has to drop levels: 0 and 12 are out of range, so only 1 and
    // 11 are kept.
    EXPECT_FALSE(v.setLevels("levelsReached", {0, 1, 11, 12}));
    EXPECT_EQ(v.levels("levelsReached"), (std::set<int>{1, 11}));
}

TEST(SettingsText, KeysOfOthersAreKept) {
    // colour is not in the table and [Window] is another section; both come back in p.others and
    // neither counts as nonsense.
    const ParsedSettings p = ParseSettings("[General]\ncolour=3\nsound=false\n[Window]\ngeometry=@ByteArray(x)\n");
    EXPECT_TRUE(p.nonsense.empty());
    EXPECT_EQ(p.badLine, 0);
    // Keys from others are written after the table's rows, and other sections follow after a blank
    // line.
    EXPECT_EQ(WriteSettings(p.values, p.others),
              "[General]\nsound=false\nsmoothWalking=true\npauseWhenAway=true\nfullScreen=false\nlevelsReached=\n"
              "wholeZoomOnly=false\nrewind=true\nlevelTimer=false\nghost=false\nwalkLeftKeys=ArrowLeft,Numpad4\nwalkRightKeys=ArrowRight,Numpad6\n"
              "climbUpKeys=ArrowUp,Numpad8\nclimbDownKeys=ArrowDown,Numpad2\njumpKeys=KeyZ,Numpad0\nthrowKeys=Space\n"
              "pauseKeys=Escape,KeyP\nrewindKeys=Backspace\ntouchControls=true\ncolour=3\n\n[Window]\ngeometry=@ByteArray(x)\n");
}

// ---- The file ------------------------------------------------------------------

struct SettingsOnDisk : ::testing::Test {
    fs::path dir;
    std::string path;
    std::vector<std::string> said;
    void SetUp() override {
        // The process id and the test name keep runs and tests apart, and the folder is cleared
        // first in case an earlier run left it behind.
        dir = fs::temp_directory_path() / ("brisko-settings-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "brisko");
        path = (dir / "brisko/brisko.ini").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    SettingsFile open() {
        // Every message the settings file gives is collected in said, so tests can count and
        // compare them.
        return SettingsFile(path, [this](const std::string& m) { said.push_back(m); });
    }
    // Binary mode writes the text exactly as given, CR and control bytes included.
    void put(const std::string& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    static std::string get(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The sorted listing shows whether a .bad or any other file was left beside brisko.ini.
    std::vector<std::string> names() const {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(dir / "brisko")) v.push_back(e.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    }
};

// The inner block ends s before the file is opened again, so the second SettingsFile reads what
// the first one left on disk.
TEST_F(SettingsOnDisk, NoFileMeansTheDefaultsAndAChangeWritesIt) {
    {
        SettingsFile s = open();
        EXPECT_EQ(s.values(), V());
        EXPECT_FALSE(fs::exists(path)) << "nothing written until something changes";
        s.setNumber("sound", 0);
        s.setNumber("sound", 0);  // no change, no write
        s.addLevels("levelsReached", {3});
    }
    // gtest streams the message only when the check fails, that is when said is not empty, so
    // front() is never called on an empty vector.
    EXPECT_TRUE(said.empty()) << said.front();
    EXPECT_EQ(open().values(), V({{"sound", 0}}, {3}));
    // Only brisko.ini is in the folder: no .bad or other leftover file.
    EXPECT_EQ(names(), std::vector<std::string>{"brisko.ini"});
    EXPECT_TRUE(said.empty());
}

// A file that cannot be read as a whole is kept aside as it was, what could
// be read stands, and a good file takes its place: said once, not at every
// start.
TEST_F(SettingsOnDisk, AFileThatCannotBeReadIsKeptAsideAndWhatCouldBeReadStands) {
    // In the large case, only what comes before the 64 KB limit is read: levelsReached stands, and
    // zoom=3, which lies past the 50 MB of '#', is lost.
    struct Case {
        const char* what;
        std::string text;
        SettingValues read;
        const char* says;
    } cases[] = {
        {"garbage", "[General]\nlevelsReached=2,6\n\x01\x02garbage\nsound=false\n", V({{"sound", 0}}, {2, 6}),
         "cannot all be read (line 3 is no setting: \"\\x01\\x02garbage\")"},
        {"too large", "[General]\nlevelsReached=4,8\n" + std::string(50 * 1024 * 1024, '#') + "\nzoom=3\n",
         V({}, {4, 8}), "cannot all be read (is larger than the game reads (64 KB))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        said.clear();
        // Each case starts from an empty folder, so a .bad file from the case before cannot match
        // by accident.
        fs::remove_all(dir / "brisko");
        fs::create_directories(dir / "brisko");
        put(path, c.text);
        EXPECT_EQ(open().values(), c.read);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0], "brisko: the settings in " + path + " " + c.says + "; it is kept as " + path +
                               ".bad and what could be read stands");
        // The .bad file holds the original bytes unchanged.
        EXPECT_EQ(get(path + ".bad"), c.text) << "kept as it was";
        // A second open reads the good file that replaced the bad one, gives the same values and
        // says nothing new.
        EXPECT_EQ(open().values(), c.read);
        EXPECT_EQ(said.size(), 1u) << "said once";
    }
}

TEST_F(SettingsOnDisk, NonsenseIsCorrectedInTheFileAndSaidOnce) {
    // zoom=99 read from the file is nonsense and is not clamped the way setNumber clamps it; the
    // default zoom stands.
    put(path, "[General]\nzoom=99\nsound=false\nlevelsReached=3\n");
    EXPECT_EQ(open().values(), V({{"sound", 0}}, {3}));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "brisko: the settings in " + path +
                           " make no sense for zoom; their defaults stand; the file is corrected");
    EXPECT_EQ(open().values(), V({{"sound", 0}}, {3}));
    EXPECT_EQ(said.size(), 1u);
    // A corrected file is rewritten in place, with no .bad file beside it.
    EXPECT_EQ(names(), std::vector<std::string>{"brisko.ini"});
}

// What stands in the file's place that is no file: a link is followed only to
// read, and never written through, moved or replaced; a folder is left as it
// is; a FIFO or a device is never opened, and is kept aside.
TEST_F(SettingsOnDisk, WhatIsNoFileIsNeverWrittenThrough) {
    // outside lies beside the brisko folder, as the target of the first case's link.
    const fs::path outside = dir / "outside.txt";
    const std::string mine = "[General]\nsound=false\nlevelsReached=5\n";
    struct Case {
        const char* what;
        std::function<void()> make;
        SettingValues read;
        // Each case makes its odd object at path, opens it, makes three changes, and then checks
        // the messages, what is left on disk, and that the player's own file is untouched.
        std::vector<std::string> says;  // at start-up, then at the first change
        bool keptAside;
    } cases[] = {
        {"a link to the player's own file",
         [&] {
             put(outside.string(), mine);
             fs::create_symlink(outside, path);
         },
         V({{"sound", 0}}, {5}),
         {"brisko: Could not keep " + path +
          " (is a symbolic link, and the game does not write through one): changes last until the game ends"},
         false},
        {"a link to a device",
         [&] { fs::create_symlink("/dev/zero", path); },
         {},
         {"brisko: the settings in " + path + " cannot all be read (is a device, not a file); " + path +
          " is a symbolic link, which the game leaves as it is: changes last until the game ends"},
         false},
        {"a link to nothing",
         [&] { fs::create_symlink(dir / "nothing", path); },
         {},
         {"brisko: Could not keep " + path +
          " (is a symbolic link, and the game does not write through one): changes last until the game ends"},
         false},
        {"a folder",
         [&] { fs::create_directory(path); },
         {},
         {"brisko: the settings in " + path + " cannot all be read (is a folder, not a file); " + path +
          " is a folder, which the game leaves as it is: changes last until the game ends"},
         false},
        {"a FIFO",
         [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         {},
         {"brisko: the settings in " + path + " cannot all be read (is a FIFO, not a file); it is kept as " + path +
          ".bad and what could be read stands"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        said.clear();
        // The whole dir is removed for each case, outside included, so outside exists only in the
        // first case.
        fs::remove_all(dir);
        fs::create_directories(dir / "brisko");
        c.make();
        // symlink_status does not follow links, so kind is the type of the object at path itself:
        // a link, a folder or a FIFO.
        const auto kind = fs::symlink_status(path).type();
        {
            SettingsFile s = open();
            EXPECT_EQ(s.values(), c.read);
            s.setNumber("sound", 1);
            s.setNumber("zoom", 2);
            s.addLevels("levelsReached", {7});
            // Even where nothing can be kept on disk, the values held in memory take the change.
            EXPECT_EQ(s.values().number("zoom"), 2) << "the change lasts while the game runs";
        }
        EXPECT_EQ(said, c.says);
        // The FIFO is moved to .bad with its type unchanged, and a new regular file then takes the
        // changes. Sound 1 is its default, so only zoom and the level show in V.
        if (c.keptAside) {
            EXPECT_EQ(fs::symlink_status(path + ".bad").type(), kind);
            EXPECT_EQ(open().values(), V({{"zoom", 2}}, {7}));
        } else {
            // A link or folder stays exactly where it was, and nothing else appears in the folder.
            EXPECT_EQ(fs::symlink_status(path).type(), kind) << "left as it was";
            EXPECT_EQ(names(), std::vector<std::string>{"brisko.ini"});
        }
        if (fs::exists(outside)) {
            EXPECT_EQ(get(outside.string()), mine) << "the player's own file is as it was";
        }
    }
    // Writing through the dangling link would have created dir/nothing.
    EXPECT_FALSE(fs::exists(dir / "nothing"));
}

TEST_F(SettingsOnDisk, AFileThatCannotBeWrittenIsSaidOnceAndPlayGoesOn) {
    fs::remove_all(dir / "brisko");
    // A regular file stands where the brisko folder should be, so the folder cannot be created.
    put((dir / "brisko").string(), "a file where the folder should be");
    SettingsFile s = open();
    s.setNumber("sound", 0);
    s.setNumber("zoom", 4);
    s.addLevels("levelsReached", {2});
    EXPECT_EQ(s.values().number("sound"), 0);
    EXPECT_EQ(s.values().number("zoom"), 4);
    // Three changes produce a single message: the failure is not repeated at each later change.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "brisko: Could not keep " + path + " (the folder " + (dir / "brisko").string() +
                           " cannot be made): changes last until the game ends");
}

TEST_F(SettingsOnDisk, AFileThatCannotBeReadForItsPermissionsIsKeptAside) {
    // Root reads a file whatever its mode bits, so chmod 0 would not stop the read there.
    if (::geteuid() == 0) GTEST_SKIP() << "run as root, where a file's permission bits do not stop reading it";
    put(path, "[General]\nsound=false\n");
    ::chmod(path.c_str(), 0);
    // The unreadable file gives no values at all, so every default stands, and it is moved aside
    // to .bad.
    EXPECT_EQ(open().values(), V());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("cannot all be read (cannot be read: Permission denied); it is kept as"), std::string::npos)
        << said[0];
    EXPECT_TRUE(fs::exists(path + ".bad"));
}

}  // namespace
