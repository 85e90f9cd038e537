// The player's settings: one table of every setting (its name in the file,
// its type, its default and its range), the INI text they are kept in, and
// the file itself.
//
// The text is what the game has always kept in brisko.ini:
//
//   [General]
//   sound=true
//   zoom=3
//   levelsReached=2,3,7
//
// Booleans are true or false; a list of levels is written "2,3,7" and read
// with or without spaces or quotes. Keys the game does not know, and other
// sections, are kept as they were.
//
// A new setting is one row of kSettingRows (and whatever the front ends do
// with it).
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brisko::shell {

enum class SettingType {
    Bool,    // true or false
    Int,     // a whole number from lo to hi
    Levels,  // a set of level numbers, each from lo to hi
    Keys,    // the keys of an action (shell/controls.h): at most two key names, "ArrowLeft,Numpad4"
};

struct SettingRow {
    std::string_view name;
    SettingType type;
    // The default (a Bool's is 0 or 1). An Int's default outside lo..hi means
    // "not chosen yet": it is left out of the file.
    int fallback;
    int lo = 0, hi = 1;
};

inline constexpr SettingRow kSettingRows[] = {
    {"sound", SettingType::Bool, 1},                   // View > Sound
    {"smoothWalking", SettingType::Bool, 1},           // View > Smooth Walking
    {"pauseWhenAway", SettingType::Bool, 1},           // View > Pause When Away
    {"zoom", SettingType::Int, 0, 1, 16},              // the whole-number zoom, 0 until chosen
    {"fullScreen", SettingType::Bool, 0},              // full screen at the last close
    {"levelsReached", SettingType::Levels, 0, 1, 11},  // Jump to Level's entries
    {"wholeZoomOnly", SettingType::Bool, 0},           // View > Whole Zoom Only
    {"rewind", SettingType::Bool, 1},                  // View > Rewind
    {"levelTimer", SettingType::Bool, 0},              // View > Level Timer
    {"ghost", SettingType::Bool, 0},                   // Options > Ghost
    // The player's keys (View > Controls), by action; the defaults are the
    // controls' own (shell/controls.h).
    {"walkLeftKeys", SettingType::Keys, 0},
    {"walkRightKeys", SettingType::Keys, 0},
    {"climbUpKeys", SettingType::Keys, 0},
    {"climbDownKeys", SettingType::Keys, 0},
    {"jumpKeys", SettingType::Keys, 0},
    {"throwKeys", SettingType::Keys, 0},
    {"pauseKeys", SettingType::Keys, 0},
    {"rewindKeys", SettingType::Keys, 0},
    {"touchControls", SettingType::Bool, 1},  // the page's View > Touch Controls: shown on a touch
};

// The setting that holds an action's keys: its name and "Keys".
std::string KeysSetting(std::string_view actionName);

// The row of a setting by its name; nullptr for a name not in the table.
const SettingRow* FindSetting(std::string_view name);

// A value of every setting in the table.
class SettingValues {
  public:
    SettingValues();  // every default
    // A Bool (0 or 1) or an Int.
    int number(std::string_view name) const;
    const std::set<int>& levels(std::string_view name) const;
    const std::vector<std::string>& keys(std::string_view name) const;
    // Sets a value; false when it was that already. An Int is brought into
    // its range, levels outside theirs are left out.
    bool setNumber(std::string_view name, int value);
    bool setLevels(std::string_view name, std::set<int> levels);
    // Known key names only (shell::KnownKey), at most two, each once.
    bool setKeys(std::string_view name, std::vector<std::string> keys);
    // Back to the default.
    void reset(std::string_view name);
    bool operator==(const SettingValues&) const = default;

  private:
    struct Value {
        int number = 0;
        std::set<int> levels;
        std::vector<std::string> keys;
        bool operator==(const Value&) const = default;
    };
    Value& at(std::string_view name);
    const Value& at(std::string_view name) const;
    std::vector<Value> values_;  // by row of kSettingRows
};

struct ParsedSettings {
    SettingValues values;               // what was read, the defaults for the rest
    std::vector<std::string> nonsense;  // settings whose value made no sense: their default stands
    int badLine = 0;                    // the first line that is no part of a settings file, 0 when none
    std::string badText;                // that line, for a message (escaped)
    // Lines of keys the game does not know, by section, to write back as they were.
    std::vector<std::pair<std::string, std::string>> others;
};

ParsedSettings ParseSettings(std::string_view text);
std::string WriteSettings(const SettingValues& values,
                          const std::vector<std::pair<std::string, std::string>>& others = {});

// The settings file, read once, written at each change. Every message goes to
// `report` as one line.
//
// A file that cannot be read as a whole (not a settings file, larger than
// kSettingsCap, a FIFO or a device, unreadable) is kept aside as FILE.bad; the
// settings that could be read stand and a good file takes its place. Values
// that make no sense get their defaults, and the file is written corrected,
// so the player hears of it once. A symbolic link or a folder in the file's
// place is never written to, moved or followed for a write: changes then last
// until the game ends. A write that fails is reported once, and play goes on.
class SettingsFile {
  public:
    static constexpr std::size_t kSettingsCap = 64 * 1024;
    using Report = std::function<void(const std::string&)>;

    // The file's path, and where messages go. An empty path keeps nothing.
    SettingsFile(std::string path, Report report);

    const SettingValues& values() const { return values_; }
    const std::string& path() const { return path_; }
    void setNumber(std::string_view name, int value);
    void setKeys(std::string_view name, std::vector<std::string> keys);
    void addLevels(std::string_view name, const std::set<int>& levels);

  private:
    void load();
    // Writes the file; the error, empty when it was written.
    std::string write();
    void save();

    std::string path_;
    Report report_;
    SettingValues values_;
    std::vector<std::pair<std::string, std::string>> others_;
    bool keep_ = true;       // false: the file is left as it is
    bool reported_ = false;  // a failed write has been reported
};

}  // namespace brisko::shell
