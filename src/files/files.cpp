/*
 * Reads and writes the game's files through POSIX calls and words what it finds for messages.
 * ReadFile stats the path, opens it without blocking, checks the open file again and reads at most
 * one byte past the cap; Describe turns its result into the end of a message. WriteFile asks
 * CheckWritable, writes a new file beside the target and renames it over the target, removing the
 * new file when a later step fails. Excerpt and FileName escape byte by byte through EscapeByte.
 */
#include "files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace brisko::files {

namespace {

// The name of a kind of file that is not a regular one.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a regular file";
}

// Uses the largest unit that divides the count exactly: 2097152 gives "2 MB", 65536 gives "64 KB",
// and 1536, not a whole number of KB, gives "1536 bytes".
std::string Size(std::size_t bytes) {
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KB";
    return std::to_string(bytes) + " bytes";
}

int Close(int fd) {
    // After close() the descriptor is gone even when it reports EINTR.
    return ::close(fd) == 0 || errno == EINTR ? 0 : -1;
}

// The text of one byte as Excerpt() shows it.
void EscapeByte(unsigned char c, std::string& out) {
    static const char* hex = "0123456789abcdef";
    // Escaping the backslash itself keeps every escape unambiguous: a real backslash followed by n
    // shows as three characters, never as the two of an escaped newline.
    switch (c) {
        case '\\':
            out += "\\\\";
            return;
        case '"':
            out += "\\\"";
            return;
        case '\'':
            out += "\\'";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\r':
            out += "\\r";
            return;
        default:
            break;
    }
    // A byte with no short escape below 0x20 or from 0x7f up becomes \x and two lowercase hex
    // digits, high nibble first, so byte 0x1b shows as \x1b.
    if (c < 0x20 || c >= 0x7f) {
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
        return;
    }
    out += static_cast<char>(c);
}

}  // namespace

ReadResult ReadFile(const std::string& path, std::size_t cap) {
    ReadResult r;
    // Looked at before it is opened: a FIFO or a device is never opened at all.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        r.error = errno;
        // ENOENT, or ENOTDIR when a part of the path is not a folder, counts as Missing; any other
        // errno, such as EACCES, counts as Unreadable.
        r.status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.status = ReadStatus::NotRegular;
        r.kind = KindOf(st.st_mode);
        return r;
    }
    // Should something else take its name in between, O_NONBLOCK keeps a
    // FIFO from holding the open, and the open file is looked at again.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        r.error = errno;
        r.status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
        return r;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.error = errno;
        r.status = ReadStatus::NotRegular;
        r.kind = KindOf(st.st_mode);
        Close(fd);
        return r;
    }
    // At most one byte more than allowed: enough to know it is too large.
    const std::size_t want = cap + 1;
    const std::size_t expected = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    // The buffer starts at cap + 1 or one byte past the reported size, whichever is less, so the
    // end of file is seen without growing it: cap 10 and a 4-byte file give 5 bytes, the first
    // read gets 4 and the second returns 0. A reported size of 0 starts with one byte and grows by
    // 64 KB at a time.
    r.text.resize(std::min(want, expected + 1));
    std::size_t got = 0;
    for (;;) {
        if (got == r.text.size()) {
            if (got >= want) break;
            r.text.resize(std::min(want, got + 64 * 1024));
        }
        const ssize_t n = ::read(fd, r.text.data() + got, r.text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.error = errno;
            r.status = ReadStatus::Unreadable;
            r.text.clear();
            Close(fd);
            return r;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    Close(fd);
    // With cap 10 and a 100-byte file the loop stops at 11 bytes, the text is cut to the first 10,
    // and the status is TooLarge because got is 11.
    r.text.resize(std::min(got, cap));
    r.status = got > cap ? ReadStatus::TooLarge : ReadStatus::Ok;
    return r;
}

// Only the TooLarge text uses cap, through Size(): 65536 gives "is larger than the game reads (64
// KB)". The last return is reached only by a status outside the enum.
std::string Describe(const ReadResult& r, std::size_t cap) {
    switch (r.status) {
        case ReadStatus::Ok:
            return "was read";
        case ReadStatus::Missing:
            return "no such file";
        case ReadStatus::NotRegular:
            return "is " + r.kind + ", not a file";
        case ReadStatus::TooLarge:
            return "is larger than the game reads (" + Size(cap) + ")";
        case ReadStatus::Unreadable:
            return std::string("cannot be read: ") + std::strerror(r.error);
    }
    return "cannot be read";
}

// lstat judges a link itself, not what it points to. Nothing at the path (ENOENT) is allowed, and
// any other lstat failure returns its strerror text.
std::string CheckWritable(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return "";
        return std::strerror(errno);
    }
    if (S_ISLNK(st.st_mode)) return "is a symbolic link, and the game does not write through one";
    if (!S_ISREG(st.st_mode)) return "is " + KindOf(st.st_mode) + ", not a file";
    return "";
}

WriteResult WriteFile(const std::string& path, std::string_view text, bool durable) {
    // Past a file-size limit (ulimit -f) a write raises SIGXFSZ, which would
    // end the program: ignored, the write fails with EFBIG like any other
    // failure, the new file is removed and the failure is said.
    static const bool sizeSignalIgnored = (std::signal(SIGXFSZ, SIG_IGN), true);
    static_cast<void>(sizeSignalIgnored);
    WriteResult r;
    if (std::string why = CheckWritable(path); !why.empty()) {
        r.error = why;
        return r;
    }
    std::string base = path.substr(path.find_last_of('/') + 1);
    const std::string folder = FolderOf(path);
    if (base.empty()) {
        r.error = "is a folder, not a file";
        return r;
    }
    // A name of its own beside the target: the process and a count.
    static std::atomic<unsigned> count{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // With "/g/s.ini", process 412 and the count at 3, this gives "/g/.s.ini.new-412-3". Only
        // EEXIST moves on to the next count, for up to 100 names; any other open error stops at
        // once.
        temp = folder + "/." + base + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(count++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        r.error = std::string("cannot be written: ") + std::strerror(errno);
        return r;
    }
    // Closes the descriptor if it is still open and removes the new file. fd is set to -1 after
    // the close below, so the descriptor is never closed twice.
    auto fail = [&](int err) {
        if (fd >= 0) Close(fd);
        ::unlink(temp.c_str());
        r.error = std::string("cannot be written: ") + std::strerror(err);
        return r;
    };
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(errno);
        if (n == 0) return fail(ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    // EINVAL and EROFS, which come from a file system that cannot sync, do not fail the write.
    if (durable && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return fail(errno);
    const int closed = Close(fd);
    fd = -1;
    if (closed != 0) return fail(errno);
    // The target is looked at again: a link that appeared meanwhile is left
    // as it is (rename would replace the link itself, never what it points to).
    if (std::string why = CheckWritable(path); !why.empty()) {
        ::unlink(temp.c_str());
        r.error = why;
        return r;
    }
    // When this rename fails, fd is already -1, so fail only removes the new file and the old
    // target stays as it was.
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
    r.ok = true;
    return r;
}

WriteResult MoveAside(const std::string& path, const std::string& to) {
    WriteResult r;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        r.error = "a folder has the name " + FileName(to);
        return r;
    }
    if (::rename(path.c_str(), to.c_str()) != 0) {
        r.error = std::strerror(errno);
        return r;
    }
    r.ok = true;
    return r;
}

std::string CouldNotKeep(std::string_view name, std::string_view why) {
    return "Could not keep " + FileName(name) + " (" + std::string(why) + ")";
}

// Makes each prefix that ends before a slash, then the whole path, so "a/b/c" tries "a", "a/b" and
// "a/b/c". Starting the search at 1 skips the leading slash of an absolute path. EEXIST is passed
// over, and the final stat confirms that the path ended up as a folder.
bool MakeFolders(const std::string& path) {
    if (path.empty()) return false;
    struct stat st {};
    for (std::size_t at = 1;; ++at) {
        at = path.find('/', at);
        const std::string part = path.substr(0, at);
        if (!part.empty() && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
        if (at == std::string::npos) break;
    }
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

namespace {

// The variable counts only when it starts with '/'; otherwise HOME plus the fallback is used, and
// an unset or empty HOME gives an empty string.
std::string XdgHome(const char* variable, const char* fallback) {
    if (const char* v = std::getenv(variable); v && v[0] == '/') return v;
    if (const char* home = std::getenv("HOME"); home && home[0]) return std::string(home) + fallback;
    return "";
}

}  // namespace

std::string ConfigHome() { return XdgHome("XDG_CONFIG_HOME", "/.config"); }
std::string DataHome() { return XdgHome("XDG_DATA_HOME", "/.local/share"); }

// The limit is checked before each byte, so an escape is never split and the result can run up to
// three characters past the limit; "..." is added only when bytes remain. With limit 40, 50 plain
// letters give 40 letters and "...".
std::string Excerpt(std::string_view text, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (out.size() >= limit) {
            out += "...";
            break;
        }
        EscapeByte(static_cast<unsigned char>(text[i]), out);
    }
    return out;
}

// Each byte gets its own escaped piece, so a cut never falls inside an escape. Up to 160 escaped
// characters are kept whole. A longer name keeps the whole pieces that fit in 60 from the start
// and in 90 from the end around "...", so 200 plain letters become 60, "..." and 90, 153 in all.
std::string FileName(std::string_view path) {
    constexpr std::size_t kLongest = 160, kHead = 60, kTail = 90;
    std::vector<std::string> pieces;
    pieces.reserve(path.size());
    std::size_t total = 0;
    for (char c : path) {
        std::string p;
        EscapeByte(static_cast<unsigned char>(c), p);
        total += p.size();
        pieces.push_back(std::move(p));
    }
    std::string out;
    if (total <= kLongest) {
        for (const auto& p : pieces) out += p;
        return out;
    }
    std::size_t head = 0, used = 0;
    while (head < pieces.size() && used + pieces[head].size() <= kHead) used += pieces[head++].size();
    std::size_t tail = pieces.size();
    used = 0;
    while (tail > head && used + pieces[tail - 1].size() <= kTail) used += pieces[--tail].size();
    for (std::size_t i = 0; i < head; ++i) out += pieces[i];
    out += "...";
    for (std::size_t i = tail; i < pieces.size(); ++i) out += pieces[i];
    return out;
}

}  // namespace brisko::files
