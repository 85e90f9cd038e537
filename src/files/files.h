// The one way the game reads or writes a file it keeps or is given: the
// settings, the levels reached, recorded games, replays and scripts.
//
// Reading takes only a regular file (a FIFO, a device or a folder is refused
// without waiting on it), and at most the number of bytes the caller allows.
// Writing never goes through a symbolic link and never leaves half a file:
// the whole text goes to a new file beside the target, is flushed to the
// disk, and takes the target's name in one step; on any failure the old file
// is as it was and nothing new is left behind.
//
// Messages that quote a file's name or what it holds show it through
// Excerpt() or FileName(): control characters, quotes and bytes outside
// ASCII escaped, and cut short with "...".
//
// Plain C++ and POSIX, shared by the desktop and the browser build.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brisko::files {

// What reading a file came to.
enum class ReadStatus {
    Ok,          // `text` holds the whole file
    Missing,     // nothing by that name (or a symbolic link to nothing)
    NotRegular,  // a folder, a FIFO, a device, a socket
    TooLarge,    // more bytes than the caller allows: `text` holds the first `cap`
    Unreadable,  // it is there but cannot be read: `error` is the errno
};

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string text;
    int error = 0;     // errno, for Unreadable (and the cause of Missing)
    std::string kind;  // NotRegular: "a folder", "a FIFO", "a device", ...
    bool ok() const { return status == ReadStatus::Ok; }
};

// Reads the file at `path` whole when it is a regular file of at most `cap`
// bytes. Never waits on a FIFO or a device.
ReadResult ReadFile(const std::string& path, std::size_t cap);

// What went wrong, as the end of a message: "no such file", "is a FIFO, not
// a file", "is larger than 64 KB", "cannot be read: Permission denied".
std::string Describe(const ReadResult& r, std::size_t cap);

struct WriteResult {
    bool ok = false;
    std::string error;  // what went wrong, without the file's name
};

// Whether `path` is a place the game may write a file: nothing there yet,
// or a regular file; not a symbolic link (the file it points to is left
// alone), a folder, a FIFO or a device. The error is empty when it may.
std::string CheckWritable(const std::string& path);

// Writes `text` as the whole content of `path`, atomically: a new file in the
// same folder (created exclusively, never through a link), written whole,
// flushed to the disk (fsync; `durable` false leaves that to the system, for
// a file with nothing yet to lose), then renamed over `path`. Refuses as
// CheckWritable() does. On any failure `path` is untouched and the new file
// is removed.
WriteResult WriteFile(const std::string& path, std::string_view text, bool durable = true);

// Moves `path` (whatever it is: a file, a FIFO, a link) to `to`, replacing a
// file or link of that name but never a folder. Never opens either.
WriteResult MoveAside(const std::string& path, const std::string& to);

// The one way a file the game keeps and could not write is said to the
// player, whatever the file: "Could not keep NAME (WHY)", the name escaped
// as FileName() does. Each caller adds what it means for the game.
std::string CouldNotKeep(std::string_view name, std::string_view why);

// Makes the folder `path` and the folders above it that are missing.
bool MakeFolders(const std::string& path);

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path);

// The user's folders of the XDG base directories: $XDG_CONFIG_HOME or
// ~/.config, $XDG_DATA_HOME or ~/.local/share. Empty when neither the
// variable nor HOME gives one.
std::string ConfigHome();
std::string DataHome();

// Untrusted text made safe to show in one line: backslash, quotes, control
// characters and bytes outside ASCII escaped (\n, \t, \", \', \\, \xNN), cut
// after about `limit` characters with "...".
inline constexpr std::size_t kExcerptLength = 40;
std::string Excerpt(std::string_view text, std::size_t limit = kExcerptLength);
// A file name for a message: escaped as Excerpt() does; a very long one loses
// its middle, so the start and the file's own name stay.
std::string FileName(std::string_view path);

}  // namespace brisko::files
