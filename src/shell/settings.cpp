/*
 * Reads and writes the player's settings as INI text and keeps them in a file. ParseSettings walks
 * the text line by line. Each General key that names a row of kSettingRows goes to ReadValue,
 * which checks it through Unquote, Whole, ReadLevels or KeyList before storing it in
 * SettingValues; every other usable line is kept for WriteSettings to put back. SettingValues
 * holds one Value per table row, found by RowIndex, and each setter normalizes before comparing,
 * so it reports a change only when the stored value really moves. SettingsFile loads once in its
 * constructor, sets aside or corrects what it cannot read, and rewrites the whole file through
 * save after each change a setter reports.
 */
#include "shell/settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "files/files.h"
#include "shell/controls.h"

namespace brisko::shell {

using namespace files;

namespace {

constexpr std::string_view kGeneral = "General";

// A linear search of the table. An unknown name throws, so every SettingValues accessor and setter
// needs a name from kSettingRows.
std::size_t RowIndex(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kSettingRows); ++i)
        if (kSettingRows[i].name == name) return i;
    throw std::logic_error("no setting named " + std::string(name));
}

// Strips spaces and tabs at both ends and a trailing carriage return, so a file with CRLF line
// endings reads like one with LF endings.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// ASCII letters only, so "TRUE" reads as true while every other byte passes through unchanged.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A value as QSettings writes it: in double quotes with \" and \\ escapes
// when it holds a comma or spaces at its ends, bare otherwise.
std::optional<std::string> Unquote(std::string_view v) {
    // A value not quoted at both ends, a lone quote mark included, is returned as it stands.
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return std::string(v);
    std::string out;
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
        if (v[i] == '\\') {
            // A backslash just before the closing quote escapes it and leaves the value unclosed:
            // "a\" gives nothing, while "a\"b" gives a"b.
            if (i + 2 >= v.size()) return std::nullopt;
            out += v[++i];
        } else {
            out += v[i];
        }
    }
    return out;
}

std::optional<int> Whole(std::string_view s, int lo, int hi) {
    s = Trim(s);
    // Nine digits at most keeps v below a billion, so v * 10 cannot overflow an int. No sign is
    // accepted, so "-1" fails.
    if (s.empty() || s.size() > 9) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    // Out of range fails rather than clamps: a zoom of 17 is no value, and ParseSettings lets the
    // default stand for it.
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

// A line a settings file can hold: printable text and tabs alone.
bool Printable(std::string_view s, bool allowHigh) {
    return std::all_of(s.begin(), s.end(), [allowHigh](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        // Tab, space through tilde, and bytes from 0x80 up only when allowHigh is set. Section
        // names and keys therefore stay ASCII, while lines and values may hold other bytes.
        return c == '\t' || (c >= 0x20 && c != 0x7f && (allowHigh || c < 0x80));
    });
}

}  // namespace

// For example, walkLeft gives walkLeftKeys, a row of kSettingRows.
std::string KeysSetting(std::string_view actionName) { return std::string(actionName) + "Keys"; }

namespace {

// The keys an action has by default: the controls' own.
std::vector<std::string> DefaultKeys(std::string_view settingName) {
    std::vector<std::string> keys;
    // Rows are matched to actions through KeysSetting. A Keys row that no action matches gets no
    // keys, and null key slots are skipped.
    for (const ActionInfo& a : Actions())
        if (KeysSetting(a.name) == settingName)
            for (const char* k : a.keys)
                if (k) keys.emplace_back(k);
    return keys;
}

// Known key names, each once, at most two; nothing when any name is unknown.
std::optional<std::vector<std::string>> KeyList(std::vector<std::string> keys) {
    std::vector<std::string> out;
    for (std::string& k : keys) {
        // Empty names, as from "A,,B" or a trailing comma, are skipped rather than refused.
        if (k.empty()) continue;
        // The cap is checked before the repeat test. Once out holds kKeysPerAction names, any
        // further non-empty name fails the whole list, even a repeat.
        if (!KnownKey(k) || out.size() == kKeysPerAction) return std::nullopt;
        if (std::find(out.begin(), out.end(), k) == out.end()) out.push_back(std::move(k));
    }
    return out;
}

}  // namespace

const SettingRow* FindSetting(std::string_view name) {
    for (const SettingRow& r : kSettingRows)
        if (r.name == name) return &r;
    return nullptr;
}

SettingValues::SettingValues() : values_(std::size(kSettingRows)) {
    // values_ is sized first because reset reaches each slot through at.
    for (std::size_t i = 0; i < values_.size(); ++i) reset(kSettingRows[i].name);
}

SettingValues::Value& SettingValues::at(std::string_view name) { return values_[RowIndex(name)]; }
const SettingValues::Value& SettingValues::at(std::string_view name) const { return values_[RowIndex(name)]; }

int SettingValues::number(std::string_view name) const { return at(name).number; }
const std::set<int>& SettingValues::levels(std::string_view name) const { return at(name).levels; }
const std::vector<std::string>& SettingValues::keys(std::string_view name) const { return at(name).keys; }

bool SettingValues::setKeys(std::string_view name, std::vector<std::string> keys) {
    auto list = KeyList(std::move(keys));
    if (!list) return false;
    std::vector<std::string>& v = at(name).keys;
    // False both for a rejected list and for one equal to the current keys, so SettingsFile writes
    // only on a real change.
    if (v == *list) return false;
    v = std::move(*list);
    return true;
}

bool SettingValues::setNumber(std::string_view name, int value) {
    const SettingRow& row = kSettingRows[RowIndex(name)];
    // A Bool stores any nonzero value as 1. An Int is clamped, so zoom 20 becomes 16 and zoom 0
    // becomes 1; only reset can bring back its unchosen 0.
    value = row.type == SettingType::Bool ? (value != 0 ? 1 : 0) : std::clamp(value, row.lo, row.hi);
    int& v = at(name).number;
    if (v == value) return false;
    v = value;
    return true;
}

void SettingValues::reset(std::string_view name) {
    Value& v = at(name);
    const SettingRow& row = kSettingRows[RowIndex(name)];
    v.number = row.fallback;
    v.levels.clear();
    // Only Keys rows get default keys. Levels always start empty, whatever the row's fallback
    // says.
    v.keys = row.type == SettingType::Keys ? DefaultKeys(row.name) : std::vector<std::string>();
}

bool SettingValues::setLevels(std::string_view name, std::set<int> levels) {
    const SettingRow& row = kSettingRows[RowIndex(name)];
    // Out-of-range levels are dropped, not refused: {0, 3, 12} for levelsReached (1 to 11) keeps
    // {3}.
    std::erase_if(levels, [&row](int n) { return n < row.lo || n > row.hi; });
    std::set<int>& v = at(name).levels;
    if (v == levels) return false;
    v = std::move(levels);
    return true;
}

namespace {

// "2,3,7", "2, 3, 7", one level alone, or nothing; an empty list as
// QSettings writes one.
std::optional<std::set<int>> ReadLevels(const SettingRow& row, std::string_view value) {
    std::set<int> levels;
    std::string_view rest = value == "@Invalid()" ? std::string_view() : value;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view part = Trim(rest.substr(0, comma));
        // Without a comma the rest is taken whole, which ends the loop. Empty parts, from "2,,3"
        // or a trailing comma, are skipped.
        rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
        if (part.empty()) continue;
        const auto v = Whole(part, row.lo, row.hi);
        // One bad or out-of-range part rejects the whole list, where setLevels would only drop
        // that level.
        if (!v) return std::nullopt;
        levels.insert(*v);
    }
    return levels;
}

// One setting's value as the file writes it, kept in `values`; false when
// it is not a value of the setting's kind.
bool ReadValue(const SettingRow& row, const std::string& value, SettingValues& values) {
    switch (row.type) {
        case SettingType::Bool: {
            const std::string b = Lower(value);
            // Case does not matter, so True and FALSE are read, but 1 and 0 are not.
            if (b != "true" && b != "false") return false;
            values.setNumber(row.name, b == "true" ? 1 : 0);
            return true;
        }
        case SettingType::Int: {
            const auto v = Whole(value, row.lo, row.hi);
            if (v) values.setNumber(row.name, *v);
            return v.has_value();
        }
        case SettingType::Levels: {
            auto levels = ReadLevels(row, value);
            if (levels) values.setLevels(row.name, std::move(*levels));
            return levels.has_value();
        }
        case SettingType::Keys: {
            std::vector<std::string> keys;
            std::string_view rest = value;
            while (!rest.empty()) {
                const auto comma = rest.find(',');
                // An empty value yields no names, and KeyList accepts that: the action is left
                // with no keys rather than its defaults.
                keys.emplace_back(Trim(rest.substr(0, comma)));
                rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
            }
            auto list = KeyList(std::move(keys));
            if (list) values.setKeys(row.name, std::move(*list));
            return list.has_value();
        }
    }
    return false;
}

}  // namespace

ParsedSettings ParseSettings(std::string_view text) {
    ParsedSettings p;
    // Lines before any section header belong to General.
    std::string section(kGeneral);
    // Every line is counted from 1, blanks and comments included, so badLine matches the file's
    // own line numbers.
    int n = 0;
    auto bad = [&p, &n](std::string_view line) {
        // Only the first bad line is kept for the message.
        if (p.badLine == 0) {
            p.badLine = n;
            p.badText = Excerpt(line);
        }
    };
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++n;
        const std::string_view line = Trim(raw);
        // Blank and comment lines are skipped and are not written back.
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        // Control characters other than tab make a line bad. It is dropped, not kept in others.
        if (!Printable(line, true)) {
            bad(raw);
            continue;
        }
        if (line.front() == '[') {
            // "[]" and unclosed headers are bad, and a header must be ASCII. After a bad header
            // the previous section carries on.
            if (line.back() != ']' || line.size() < 3 || !Printable(line, false)) {
                bad(raw);
                continue;
            }
            section = std::string(Trim(line.substr(1, line.size() - 2)));
            continue;
        }
        const auto eq = line.find('=');
        const std::string_view key = eq == std::string_view::npos ? line : Trim(line.substr(0, eq));
        // A line without '=', or with an empty or non-ASCII key, is bad. The key is trimmed, so
        // "zoom = 3" is read.
        if (eq == std::string_view::npos || key.empty() || !Printable(key, false)) {
            bad(raw);
            continue;
        }
        // A known name in any other section is no setting; like an unknown key, it is kept in
        // others under its section.
        const SettingRow* row = section == kGeneral ? FindSetting(key) : nullptr;
        if (!row) {
            // The trimmed line is kept, so its leading spaces are lost on write-back.
            p.others.emplace_back(section, std::string(line));
            continue;
        }
        // The last of two lines for one setting is the one that counts.
        std::erase(p.nonsense, std::string(row->name));
        const auto value = Unquote(Trim(line.substr(eq + 1)));
        // An unclosed escape counts the same as a value of the wrong kind.
        const bool sense = value && ReadValue(*row, *value, p.values);
        // A bad later line also undoes a good value set by an earlier line for the same setting.
        if (!sense) {
            // The default stands for it.
            p.values.reset(row->name);
            p.nonsense.emplace_back(row->name);
        }
    }
    return p;
}

std::string WriteSettings(const SettingValues& values, const std::vector<std::pair<std::string, std::string>>& others) {
    // The header is always written, followed by every row in table order.
    std::string out = "[General]\n";
    for (const SettingRow& row : kSettingRows) {
        switch (row.type) {
            case SettingType::Bool:
                out += std::string(row.name) + (values.number(row.name) ? "=true\n" : "=false\n");
                break;
            case SettingType::Int: {
                const int v = values.number(row.name);
                // An Int outside its range, such as zoom's unchosen 0, is left out, so reading the
                // file back keeps the default.
                if (v >= row.lo && v <= row.hi) out += std::string(row.name) + "=" + std::to_string(v) + "\n";
                break;
            }
            case SettingType::Levels: {
                std::string list;
                for (int n : values.levels(row.name)) list += (list.empty() ? "" : ",") + std::to_string(n);
                // An empty set is written as "levelsReached=", which ReadLevels reads back as no
                // levels.
                out += std::string(row.name) + "=" + list + "\n";
                break;
            }
            case SettingType::Keys: {
                std::string list;
                for (const std::string& k : values.keys(row.name)) list += (list.empty() ? "" : ",") + k;
                out += std::string(row.name) + "=" + list + "\n";
                break;
            }
        }
    }
    // The keys of other programs or later versions, in their sections.
    std::vector<std::string> sections{std::string(kGeneral)};
    // Sections are taken in the order they first appear, General first, so its unknown keys follow
    // the table rows under the one header above.
    for (const auto& [s, line] : others)
        if (std::find(sections.begin(), sections.end(), s) == sections.end()) sections.push_back(s);
    // Lines of a section that appeared in several places are gathered under one header.
    for (const std::string& s : sections) {
        if (s != kGeneral) out += "\n[" + s + "]\n";
        for (const auto& [in, line] : others)
            if (in == s) out += line + "\n";
    }
    return out;
}

// ---- The file ------------------------------------------------------------------

SettingsFile::SettingsFile(std::string path, Report report) : path_(std::move(path)), report_(std::move(report)) {
    load();
}

void SettingsFile::load() {
    if (path_.empty()) {
        keep_ = false;
        return;
    }
    const ReadResult r = ReadFile(path_, kSettingsCap);
    // A missing file leaves every default in place; it is first written at the first change.
    if (r.status == ReadStatus::Missing) return;
    std::string problem;  // why the file cannot be read as a whole
    ParsedSettings parsed;
    if (r.status == ReadStatus::Ok || r.status == ReadStatus::TooLarge) {
        // Of a file too large, the whole lines of its start are read.
        std::string_view text = r.text;
        // Cuts back to the last newline so that no half line is read. With no newline at all, npos
        // + 1 wraps to 0 and nothing is read.
        if (r.status == ReadStatus::TooLarge) text = text.substr(0, text.rfind('\n') + 1);
        parsed = ParseSettings(text);
        values_ = parsed.values;
        others_ = parsed.others;
        // A file too large is named as the problem ahead of any bad line in the part that was
        // read.
        if (r.status == ReadStatus::TooLarge)
            problem = Describe(r, kSettingsCap);
        else if (parsed.badLine)
            problem = "line " + std::to_string(parsed.badLine) + " is no setting: \"" + parsed.badText + "\"";
    } else {
        // Any other status reads no settings: values_ keeps every default.
        problem = Describe(r, kSettingsCap);
    }
    const std::string name = FileName(path_);

    std::string nonsense;
    for (const std::string& n : parsed.nonsense) nonsense += (nonsense.empty() ? "" : ", ") + n;
    if (problem.empty() && nonsense.empty()) return;

    std::string message = "brisko: the settings in " + name;
    // When both occur, only the problem is told, though the nonsense settings still get their
    // defaults.
    if (!problem.empty())
        message += " cannot all be read (" + problem + ")";
    else
        message += " make no sense for " + nonsense + "; their defaults stand";

    // A link or a folder in the file's place is the player's: left alone.
    struct stat st {};
    // lstat does not follow a link, so the link itself is seen. This check comes before any move
    // or write.
    const bool link = ::lstat(path_.c_str(), &st) == 0 && (S_ISLNK(st.st_mode) || S_ISDIR(st.st_mode));
    if (link) {
        keep_ = false;
        report_(message + "; " + name + " is " + (S_ISLNK(st.st_mode) ? "a symbolic link" : "a folder") +
                ", which the game leaves as it is: changes last until the game ends");
        return;
    }
    if (!problem.empty()) {
        const std::string aside = path_ + ".bad";
        // The file is moved aside before the write below, so the unreadable original survives next
        // to the new file.
        const WriteResult moved = MoveAside(path_, aside);
        if (!moved.ok) {
            keep_ = false;
            report_(message + "; it cannot be kept aside as " + FileName(aside) + " (" + moved.error +
                    "), so it is left as it is and changes last until the game ends");
            return;
        }
        message += "; it is kept as " + FileName(aside) + " and what could be read stands";
    }
    // The corrected file, so that this is said once.
    if (const std::string error = write(); !error.empty()) {
        // Marks the failure as told, so later saves, which keep trying, stay quiet when they fail.
        reported_ = true;
        message += "; " + CouldNotKeep(path_, error) + ": changes last until the game ends";
    } else {
        message += problem.empty() ? "; the file is corrected" : "";
    }
    report_(message);
}

std::string SettingsFile::write() {
    // The folder is made first, so a path in a folder that does not exist yet can still be
    // written.
    if (!MakeFolders(FolderOf(path_))) return "the folder " + FileName(FolderOf(path_)) + " cannot be made";
    const WriteResult w = WriteFile(path_, WriteSettings(values_, others_));
    return w.ok ? std::string() : w.error;
}

void SettingsFile::save() {
    // keep_ is false after an empty path, a link or folder, or a failed move.
    if (!keep_) return;
    const std::string error = write();
    // Every save tries again, but only the first failure is reported.
    if (error.empty() || reported_) return;
    reported_ = true;
    report_("brisko: " + CouldNotKeep(path_, error) + ": changes last until the game ends");
}

void SettingsFile::setNumber(std::string_view name, int value) {
    // Writes only when the setter reports a change; a rejected or equal value leaves the file
    // alone.
    if (values_.setNumber(name, value)) save();
}

void SettingsFile::setKeys(std::string_view name, std::vector<std::string> keys) {
    if (values_.setKeys(name, std::move(keys))) save();
}

void SettingsFile::addLevels(std::string_view name, const std::set<int>& levels) {
    std::set<int> all = values_.levels(name);
    // Levels are only ever added, as a union with those kept. setLevels then drops any out of
    // range, and nothing is written when the set does not grow.
    all.insert(levels.begin(), levels.end());
    if (values_.setLevels(name, std::move(all))) save();
}

}  // namespace brisko::shell
