// Game controllers, through SDL2's game-controller API (it knows hundreds of
// pads and gives them one layout); what their buttons type is PadMap's
// business (shell/padmap.h).
//
// A machine without a pad pays nothing: the window watches /dev/input with
// inotify, and only when a joystick appears there is libSDL2 loaded
// (desktop/sdl.h) and its game controllers started. Nothing polls: each pad's
// own event device is watched as well, so the program sleeps until a pad
// does something, and is then woken to read what SDL makes of it. A pad with
// no device of its own (SDL's virtual pad in the tests) is read every few
// milliseconds, but only while it is there. A pad plugged in or pulled out
// while the game runs is taken up or let go.
//
// SDL gets no signal handlers and no video: only its game controllers (and
// with them its joysticks and its event queue, which nothing else reads).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/padmap.h"

class QSocketNotifier;

namespace brisko::desktop {

using shell::PadMap;

class Gamepad : public QObject {
    Q_OBJECT

  public:
    explicit Gamepad(QObject* parent = nullptr);
    ~Gamepad() override;
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Where the pads' keys go, and how to tell whether NEXT holds the focus.
    using Sink = std::function<void(const PadMap::Key&)>;
    void setSink(Sink sink) { sink_ = std::move(sink); }
    void setNextShown(std::function<bool()> shown) { nextShown_ = std::move(shown); }

    // Watches the input devices (`dir`: /dev/input, or the tests' own
    // folder) from now on, and takes up the pads there.
    void watchDevices(const QString& dir = QStringLiteral("/dev/input"));

    // Starts SDL's game controllers now, whatever /dev/input holds (the tests
    // do; watchDevices does once a joystick is there). False, with one line on
    // standard error, when SDL cannot: the game goes on without pads.
    bool start();
    bool started() const { return started_; }
    const std::string& error() const { return error_; }

    // Reads what the pads did and passes their keys on. Called whenever a
    // pad's device has news; the tests call it after moving a virtual pad.
    void pump();

    // The pads taken up, and how many were ever.
    int pads() const { return static_cast<int>(pads_.size()); }
    int padsTakenUp() const { return takenUp_; }
    // Whether anything wakes the program on a timer (only a pad with no
    // device of its own, or the settling after /dev/input changed).
    bool timerRunning() const { return poll_.isActive() || settle_.isActive(); }

    // Whether an event device's key capabilities (its sysfs
    // capabilities/key) hold a joystick's or a pad's buttons.
    static bool HasPadButtons(const QByteArray& keyBits);

  private:
    struct Pad;
    void devicesChanged();
    void settle();
    Pad* find(int instance);
    void open(int deviceIndex);
    void close(int instance);
    void send(const std::vector<PadMap::Key>& keys);
    void fail(const std::string& why);
    void readDevice(Pad& pad);

    Sink sink_;
    std::function<bool()> nextShown_;
    std::vector<std::unique_ptr<Pad>> pads_;
    int takenUp_ = 0;
    bool started_ = false;
    bool failed_ = false;
    std::string error_;
    QString inputDir_;
    int inotify_ = -1;
    QSocketNotifier* devices_ = nullptr;
    QTimer poll_;    // reads pads with no device of their own
    QTimer settle_;  // looks again a little later after /dev/input changed
    int settleStep_ = 0;
};

}  // namespace brisko::desktop
