// A script driver for the real game window: keys become Qt key events sent to
// the window, NEXT is pressed by a mouse click on the button, menu items are
// triggered through their menu commands, and time moves through the
// window's own clock hook.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/gamewindow.h"
#include "script/script.h"

namespace brisko::script {

class DesktopDriver : public Driver {
  public:
    // How `wait` moves the clock.
    enum class Pace {
        Steps,     // at once, in uneven steps shorter than the quickest timer
        RealTime,  // at the speed of the wall clock, for a person to watch
    };
    DesktopDriver(desktop::GameWindow& window, Pace pace);

    frmBrisko& game() override { return w_.game(); }
    void next() override;
    void key(std::int16_t code) override;
    void menu(forms::MenuItem& item) override;
    void wait(std::int64_t ms) override;
    void stall(std::int64_t ms) override;
    const forms::MessageBoxes& boxes() const override { return boxes_; }
    std::int64_t boxCount() const override { return boxCount_; }
    bool quit() const override { return w_.hasQuit(); }

    // The game clock's time, which is the script's time.
    std::int64_t now() const { return w_.game().clock.now(); }

    // At real time: how many times faster than the wall clock the game
    // clock runs; 0 holds it still (a pause).
    void setSpeed(int times) { speed_ = times; }
    int speed() const { return speed_; }

  private:
    void advance(std::int64_t to);
    // At real time: lets `ms` of game time pass on the wall clock (scaled by
    // the speed), calling `step(ms so far)` as it goes; stops early when the
    // window has closed.
    void pace(std::int64_t ms, const std::function<void(std::int64_t)>& step);
    desktop::GameWindow& w_;
    Pace pace_;
    std::size_t step_ = 0;
    int speed_ = 1;
    forms::MessageBoxes boxes_;  // the last few
    std::int64_t boxCount_ = 0;
};

// The Qt key event that types `code` on a keyboard: digits on the keypad,
// Space, Escape, Enter, letters and other printable characters as such.
struct KeyStroke {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};
KeyStroke StrokeFor(std::int16_t code);

}  // namespace brisko::script
