// The player's settings, kept between runs in an INI file in the user's
// configuration folder ($XDG_CONFIG_HOME/brisko/brisko.ini, or
// ~/.config/brisko/brisko.ini). Read once at start; each change is written at
// once, through a temporary file and a rename, so a crash never leaves half a
// file. A missing file means the defaults; an unreadable or corrupt one, or a
// value that makes no sense, means the defaults and one line on standard
// error. A file that cannot be written is reported once and the game goes on.
//
// A new setting is a field with its default, one line in load() and a setter
// that calls save().
#pragma once

#include <QString>
#include <set>
#include <string>

namespace brisko::desktop {

class Settings {
  public:
    // The user's settings file.
    Settings();
    // The settings in `file` (the tests' own).
    explicit Settings(QString file);

    // The game's sound effects play (the View menu's "Sound").
    bool sound() const { return sound_; }
    void setSound(bool on);

    // Walk and climb keys held down walk on every movement tick (the View
    // menu's "Smooth Walking"); off, the keyboard's own repeat rules.
    bool smoothWalking() const { return smoothWalking_; }
    void setSmoothWalking(bool on);

    // Play pauses, as Esc pauses it, when the keyboard goes to another
    // program (the View menu's "Pause When Away").
    bool pauseWhenAway() const { return pauseWhenAway_; }
    void setPauseWhenAway(bool on);

    // The drawing area's whole-number zoom, 0 until the player has one.
    int zoom() const { return zoom_; }
    void setZoom(int zoom);
    static constexpr int kLargestZoom = 16;

    // Full screen at the last close.
    bool fullScreen() const { return fullScreen_; }
    void setFullScreen(bool on);

    // The levels reached in earlier runs (2 to 11: the Jump to Level menu's
    // entries; level 1 is always there).
    const std::set<int>& levelsReached() const { return levelsReached_; }
    void addLevelsReached(const std::set<int>& levels);
    static constexpr int kFirstJump = 1, kLastJump = 11;

    // A yes-or-no setting by its name ("sound"): what a menu's tick box shows.
    bool flag(const std::string& name) const;
    void setFlag(const std::string& name, bool on);

    const QString& file() const { return file_; }
    // The path of the user's settings file.
    static QString UserFile();

  private:
    void load();
    void save();
    // A setting takes a new value, and the file is written if it changed.
    template <class T>
    void change(T& field, T value) {
        if (value == field) return;
        field = value;
        save();
    }

    QString file_;
    bool sound_ = true;
    bool smoothWalking_ = true;
    bool pauseWhenAway_ = true;
    int zoom_ = 0;
    bool fullScreen_ = false;
    std::set<int> levelsReached_;
    bool saveFailed_ = false;  // reported once
};

}  // namespace brisko::desktop
