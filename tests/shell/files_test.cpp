// The one way the game reads and writes its files: only regular files are
// read, never more than asked, never waiting on a FIFO; writes never go
// through a link and never leave half a file; messages quote escaped text.
#include "files/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace brisko::files;

// A folder of its own for each test, removed after it.
struct Folder : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The name joins the process id and the test's name, so tests running at once in different
        // processes, or one after another in one process, each get a folder of their own.
        dir = fs::temp_directory_path() / ("brisko-files-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clearing first means every test starts from an empty folder, even when one of the same
        // name is still there.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // All owner rights are given back to the folder first, so remove_all can enter and empty
        // it whatever a test did to its bits; the error_code forms keep TearDown from throwing.
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    // Full path of a name inside the test's folder, as a string for the functions under test.
    std::string at(const std::string& name) const { return (dir / name).string(); }
    void put(const std::string& name, const std::string& text) const {
        // Writes the text byte for byte, creating or emptying the file; the temporary stream is
        // closed, and so flushed, at the end of the statement.
        std::ofstream(at(name), std::ios::binary) << text;
    }
    std::string get(const std::string& path) const {
        // Reads a whole file as it stands on disk; a file that cannot be opened gives an empty
        // string.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every name in the folder, hidden ones too.
    std::vector<std::string> names() const {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(dir)) v.push_back(e.path().filename().string());
        // Sorted so a test can compare against a fixed list, whatever order the directory gives.
        std::sort(v.begin(), v.end());
        return v;
    }
};

using Reading = Folder;
using Writing = Folder;

// The cap is 100 bytes: "exact" holds 100 and reads whole, while "over" holds 101 and is TooLarge
// with only its first 100 bytes kept in the text.
TEST_F(Reading, OnlyRegularFilesUpToTheCapNeverWaitingOnAFifo) {
    put("small", "abc\n");
    put("exact", std::string(100, 'x'));
    put("over", std::string(101, 'y'));
    put("empty", "");
    fs::create_directory(dir / "folder");
    // The FIFO has no writer, so a read that opened it and waited would hang the test; reaching
    // the checks shows ReadFile refuses it without waiting.
    ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
    fs::create_symlink(dir / "small", dir / "to-small");
    // The links to a device, a FIFO and a file show that a link is judged by what it points at,
    // while a dangling link reads as Missing, the same as no file at all.
    fs::create_symlink("/dev/zero", dir / "to-zero");
    fs::create_symlink(dir / "nothing", dir / "dangling");
    fs::create_symlink(dir / "fifo", dir / "to-fifo");
    // Each case gives the status, the text kept and Describe's message; "small/below", a path
    // through a regular file, counts as Missing, not Unreadable.
    struct Case {
        std::string path;
        ReadStatus status;
        std::string text;
        const char* says;
    } cases[] = {
        {at("small"), ReadStatus::Ok, "abc\n", "was read"},
        {at("exact"), ReadStatus::Ok, std::string(100, 'x'), "was read"},
        {at("over"), ReadStatus::TooLarge, std::string(100, 'y'), "is larger than the game reads (100 bytes)"},
        {at("empty"), ReadStatus::Ok, "", "was read"},
        {at("missing"), ReadStatus::Missing, "", "no such file"},
        {at("small/below"), ReadStatus::Missing, "", "no such file"},
        {at("folder"), ReadStatus::NotRegular, "", "is a folder, not a file"},
        {at("fifo"), ReadStatus::NotRegular, "", "is a FIFO, not a file"},
        {at("to-fifo"), ReadStatus::NotRegular, "", "is a FIFO, not a file"},
        {"/dev/zero", ReadStatus::NotRegular, "", "is a device, not a file"},
        {at("to-zero"), ReadStatus::NotRegular, "", "is a device, not a file"},
        {at("to-small"), ReadStatus::Ok, "abc\n", "was read"},
        {at("dangling"), ReadStatus::Missing, "", "no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The cap goes to Describe as well, since its message names the cap.
        const ReadResult r = ReadFile(c.path, 100);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(Describe(r, 100), c.says);
    }
    // Under a cap of 65535 bytes the 101-byte file is well within it and reads whole.
    EXPECT_EQ(Describe(ReadFile(at("over"), 64 * 1024 - 1), 64 * 1024 - 1), "was read");
    EXPECT_EQ(Describe(ReadFile(at("over"), 64), 64), "is larger than the game reads (64 bytes)");
    // A 3 MB file against a 2 MB cap: the cap of 2097152 bytes is shown as "2 MB", and exactly
    // 2097152 bytes are kept.
    put("big", std::string(3 * 1024 * 1024, 'z'));
    const ReadResult big = ReadFile(at("big"), 2 * 1024 * 1024);
    EXPECT_EQ(Describe(big, 2 * 1024 * 1024), "is larger than the game reads (2 MB)");
    EXPECT_EQ(big.text.size(), 2u * 1024 * 1024);
}

TEST_F(Reading, AFileThatCannotBeReadSaysWhy) {
    if (::geteuid() == 0) GTEST_SKIP() << "run as root, where a file's permission bits do not stop reading it";
    put("locked", "secret");
    // With no permission bits the owner cannot open the file, and Describe ends its message with
    // the system's error text.
    fs::permissions(dir / "locked", fs::perms::none);
    const ReadResult r = ReadFile(at("locked"), 100);
    EXPECT_EQ(r.status, ReadStatus::Unreadable);
    EXPECT_EQ(Describe(r, 100), "cannot be read: Permission denied");
}

// Every write replaces the whole file, the empty text included; the folder listing at the end
// shows nothing else was left beside it.
TEST_F(Writing, IsWholeAndLeavesNothingBehind) {
    const std::string file = at("game.ini");
    ASSERT_TRUE(WriteFile(file, "one\n").ok);
    EXPECT_EQ(get(file), "one\n");
    ::chmod(file.c_str(), 0600);
    ASSERT_TRUE(WriteFile(file, "two\n").ok);
    EXPECT_EQ(get(file), "two\n");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the new file keeps the old one's permissions";
    // An empty text is written as an empty file, not refused.
    ASSERT_TRUE(WriteFile(file, "").ok);
    EXPECT_EQ(get(file), "");
    EXPECT_EQ(names(), std::vector<std::string>{"game.ini"});
}

// Each path must be refused both by CheckWritable and by WriteFile, with the same message.
TEST_F(Writing, NeverGoesThroughALinkNorIntoAnythingButAFile) {
    const fs::path outside = dir / "outside";
    fs::create_directory(outside);
    put("outside/mine.txt", "the player's own\n");
    fs::create_symlink(outside / "mine.txt", dir / "to-file");
    fs::create_symlink("/dev/null", dir / "to-null");
    fs::create_symlink(dir / "nothing", dir / "dangling");
    ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    struct Case {
        std::string path;
        const char* error;
    } cases[] = {
        {at("to-file"), "is a symbolic link, and the game does not write through one"},
        {at("to-null"), "is a symbolic link, and the game does not write through one"},
        {at("dangling"), "is a symbolic link, and the game does not write through one"},
        {at("fifo"), "is a FIFO, not a file"},
        {at("folder"), "is a folder, not a file"},
        {"/dev/full", "is a device, not a file"},
        {at("no-folder/file"), "cannot be written: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Under a missing folder CheckWritable finds nothing to object to, and only the write
        // itself fails, with the system's error text.
        EXPECT_EQ(CheckWritable(c.path), c.path == at("no-folder/file") ? "" : c.error);
        const WriteResult w = WriteFile(c.path, "settings\n");
        EXPECT_FALSE(w.ok);
        EXPECT_EQ(w.error, c.error);
    }
    // The file behind the link still holds the player's text, so nothing was written through it.
    EXPECT_EQ(get((outside / "mine.txt").string()), "the player's own\n");
    EXPECT_TRUE(fs::is_symlink(dir / "to-file"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    // A write refused at a dangling link must not create the file the link names.
    EXPECT_FALSE(fs::exists(dir / "nothing")) << "nothing made where a dangling link points";
    // Exactly the six names set up are there, so no refused write left a file of its own behind.
    EXPECT_EQ(names(), (std::vector<std::string>{"dangling", "fifo", "folder", "outside", "to-file", "to-null"}));
}

// A disk that fills while the file is written: the file as it was, and no
// new file beside it. The disk fills for real: this process may write no
// file past a few bytes (RLIMIT_FSIZE), as a full file system would stop it.
TEST_F(Writing, AFullDiskLeavesTheOldFile) {
    const std::string file = at("game.bsk");
    ASSERT_TRUE(WriteFile(file, "the last check\n").ok);
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Ignoring SIGXFSZ keeps the process alive when a write passes the limit; the write call then
    // fails instead, as on a full disk.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered, to 64 bytes, so the 1000-byte text cannot be written in
    // full.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const WriteResult w = WriteFile(file, std::string(1000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(w.ok);
    // rfind from position 0 tests that the message begins with this text.
    EXPECT_EQ(w.error.rfind("cannot be written: ", 0), 0u) << w.error;
    EXPECT_EQ(get(file), "the last check\n");
    // The old file alone remains: the part of the new file that was written is gone.
    EXPECT_EQ(names(), std::vector<std::string>{"game.bsk"});
}

TEST_F(Writing, MoveAsideKeepsTheThingItselfAndNeverReplacesAFolder) {
    // The name is a link to /dev/zero; moving it aside must move the link itself, not read or copy
    // what it points at.
    fs::create_symlink("/dev/zero", dir / "brisko.ini");
    ASSERT_TRUE(MoveAside(at("brisko.ini"), at("brisko.ini.bad")).ok);
    EXPECT_TRUE(fs::is_symlink(dir / "brisko.ini.bad"));
    // symlink_status looks at the name itself, so a link left there would still count as existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "brisko.ini")));
    put("brisko.ini", "again");
    fs::remove(dir / "brisko.ini.bad");
    fs::create_directory(dir / "brisko.ini.bad");
    // The place to move to is now a folder, so the move is refused and the file stays where it
    // was, unchanged.
    const WriteResult w = MoveAside(at("brisko.ini"), at("brisko.ini.bad"));
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(get(at("brisko.ini")), "again");
}

TEST_F(Folder, AreMadeWithTheFoldersAboveThem) {
    // The folders above are made along the way, one already there counts as success, and a regular
    // file in the path makes it fail.
    EXPECT_TRUE(MakeFolders(at("a/b/c")));
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
    EXPECT_TRUE(MakeFolders(at("a/b/c"))) << "already there";
    put("file", "");
    EXPECT_FALSE(MakeFolders(at("file/below")));
    // FolderOf drops the last part of the path: a bare name gives ".", and a name just below the
    // root gives "/".
    EXPECT_EQ(FolderOf("/x/y/z.ini"), "/x/y");
    EXPECT_EQ(FolderOf("z.ini"), ".");
    EXPECT_EQ(FolderOf("/z.ini"), "/");
}

TEST(UserFolders, FollowTheXdgVariablesAndHome) {
    const auto keep = [](const char* n) {
        // nullopt marks a variable that was unset, so it can be unset again rather than set to an
        // empty value.
        return std::getenv(n) ? std::optional<std::string>(std::getenv(n)) : std::nullopt;
    };
    const auto home = keep("HOME"), config = keep("XDG_CONFIG_HOME"), data = keep("XDG_DATA_HOME");
    ::setenv("HOME", "/home/someone", 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(ConfigHome(), "/home/someone/.config");
    EXPECT_EQ(DataHome(), "/home/someone/.local/share");
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    ::setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: not taken
    EXPECT_EQ(ConfigHome(), "/cfg");
    EXPECT_EQ(DataHome(), "/home/someone/.local/share");
    ::unsetenv("HOME");
    // With HOME unset and no usable XDG_DATA_HOME there is no data folder, so the result is empty.
    EXPECT_EQ(DataHome(), "");
    // Each variable is put back as it was before the test, unset again if it was unset.
    for (const auto& [n, v] : {std::pair{"HOME", home}, {"XDG_CONFIG_HOME", config}, {"XDG_DATA_HOME", data}})
        v ? ::setenv(n, v->c_str(), 1) : ::unsetenv(n);
}

// Quotes, backslashes, control bytes and bytes of 0x7f and above are shown as escapes, with
// non-ASCII UTF-8 escaped byte by byte; at most 40 characters are shown, then "...".
TEST(Excerpts, AreEscapedAndShort) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"mnuLevel(3)", "mnuLevel(3)"},
        {"", ""},
        {"line\nbreak\ttab\rcr", "line\\nbreak\\ttab\\rcr"},
        {"\x1b[31mred\x07", "\\x1b[31mred\\x07"},
        {"say \"hi\" it's a\\b", "say \\\"hi\\\" it\\'s a\\\\b"},
        {"caf\xc3\xa9 \x7f", "caf\\xc3\\xa9 \\x7f"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {std::string(39, 'A'), std::string(39, 'A')},
        {std::string(40, 'A'), std::string(40, 'A')},
        {std::string(10'000'000, 'A'), std::string(40, 'A') + "..."},
        {std::string(100, '\n'),
         [] {
             std::string s;
             // Each newline shows as two characters, so 20 of them fill the 40 characters, and the
             // cut falls after the twentieth.
             for (int i = 0; i < 20; ++i) s += "\\n";
             return s + "...";
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(Excerpt(c.text), c.shown);
    }
    // The second argument sets how many characters are shown before "...".
    EXPECT_EQ(Excerpt("abcdef", 3), "abc...");
}

TEST(Excerpts, ALongFileNameKeepsItsStartAndItsEnd) {
    // A short name comes back unchanged, and one with control bytes comes back escaped.
    EXPECT_EQ(FileName("/home/me/.config/brisko/brisko.ini"), "/home/me/.config/brisko/brisko.ini");
    EXPECT_EQ(FileName("a\nb\x1b[2J.bsk"), "a\\nb\\x1b[2J.bsk");
    const std::string name = "/tmp/" + std::string(300, 'd') + "/the-game.bsk";
    const std::string shown = FileName(name);
    // The 300-character folder name makes the path too long, so it is shown as its start, "...",
    // and its end, at most 163 characters in all.
    EXPECT_LE(shown.size(), 163u);
    EXPECT_EQ(shown.rfind("/tmp/ddd", 0), 0u) << shown;
    EXPECT_NE(shown.find("..."), std::string::npos) << shown;
    EXPECT_TRUE(shown.ends_with("ddd/the-game.bsk")) << shown;
    // An escape is never cut in two: around the "..." stand whole ones.
    const std::string escapes = FileName(std::string(200, '\x1b'));
    const auto cut = escapes.find("...");
    ASSERT_NE(cut, std::string::npos);
    const std::string around = escapes.substr(0, cut) + escapes.substr(cut + 3);
    EXPECT_EQ(around.size() % 4, 0u) << escapes;
    for (std::size_t i = 0; i < around.size(); i += 4) EXPECT_EQ(around.substr(i, 4), "\\x1b") << escapes;
}

}  // namespace
