// The player's settings, kept between runs in an INI file in the user's
// configuration folder ($XDG_CONFIG_HOME/brisko/brisko.ini, or
// ~/.config/brisko/brisko.ini). Read once at start; each change is written at
// once, whole, through a new file and a rename (files/files.h). What the file
// holds, and what happens to a file that cannot be read or makes no sense, is
// the shell's (shell/settings.h); its messages are Qt warnings here, one line
// each.
//
// A new setting is a row of shell::kSettingRows and a getter and setter here.
#pragma once

#include <QString>
#include <memory>
#include <set>

#include "shell/settings.h"

namespace brisko::desktop {

class Settings {
  public:
    // The user's settings file.
    Settings();
    // The settings in `file` (the tests' own).
    explicit Settings(QString file);

    // The game's sound effects play (the View menu's "Sound").
    bool sound() const { return flag("sound"); }
    void setSound(bool on) { file_->setNumber("sound", on); }

    // Walk and climb keys held down walk on every movement tick (the View
    // menu's "Smooth Walking"); off, the keyboard's own repeat rules.
    bool smoothWalking() const { return flag("smoothWalking"); }
    void setSmoothWalking(bool on) { file_->setNumber("smoothWalking", on); }

    // Play pauses, as Esc pauses it, when the keyboard goes to another
    // program (the View menu's "Pause When Away").
    bool pauseWhenAway() const { return flag("pauseWhenAway"); }
    void setPauseWhenAway(bool on) { file_->setNumber("pauseWhenAway", on); }

    // The drawing area's whole-number zoom, 0 until the player has one.
    int zoom() const { return file_->values().number("zoom"); }
    void setZoom(int zoom) { file_->setNumber("zoom", zoom); }
    static constexpr int kLargestZoom = 16;

    // Full screen at the last close.
    bool fullScreen() const { return flag("fullScreen"); }
    void setFullScreen(bool on) { file_->setNumber("fullScreen", on); }

    // The levels reached in earlier runs (2 to 11: the Jump to Level menu's
    // entries; level 1 is always there).
    const std::set<int>& levelsReached() const { return file_->values().levels("levelsReached"); }
    void addLevelsReached(const std::set<int>& levels) { file_->addLevels("levelsReached", levels); }
    static constexpr int kFirstJump = 1, kLastJump = 11;

    // A yes-or-no setting by its name ("sound"): what a menu's tick box shows.
    bool flag(std::string_view name) const { return file_->values().number(name) != 0; }
    void setFlag(std::string_view name, bool on) { file_->setNumber(name, on); }

    // The keys of an action (View > Controls), by its setting's name
    // (shell::KeysSetting).
    void setKeys(std::string_view name, std::vector<std::string> keys) { file_->setKeys(name, std::move(keys)); }

    // Every setting as read and changed: what the session follows
    // (shell::Session::applySettings).
    const shell::SettingValues& values() const { return file_->values(); }

    const QString& file() const { return path_; }
    // The path of the user's settings file.
    static QString UserFile();

  private:
    QString path_;
    std::unique_ptr<shell::SettingsFile> file_;
};

}  // namespace brisko::desktop
