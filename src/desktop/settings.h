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

    const QString& file() const { return file_; }
    // The path of the user's settings file.
    static QString UserFile();

  private:
    void load();
    void save();

    QString file_;
    bool sound_ = true;
    bool saveFailed_ = false;  // reported once
};

}  // namespace brisko::desktop
