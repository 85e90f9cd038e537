#include "desktop/gamepad.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>

#include "desktop/sdl.h"

namespace brisko::desktop {

namespace {

// A pad with no device of its own is read this often (ms).
constexpr int kPollMs = 8;
// After /dev/input changes, SDL hears of the new device only once udev has
// dealt with it: look again after these delays (ms).
constexpr int kSettleMs[] = {0, 100, 400, 1500};
// A pad there at start-up is looked at this long after (ms).
constexpr int kFirstLookMs = 300;

// Whether a joystick's device is in `dir` (/dev/input): a joydev node (js0, ...)
// or an event device with a joystick's or a pad's buttons.
bool JoystickThere(const QString& dir) {
    const QStringList names = QDir(dir).entryList(QDir::System | QDir::Files);
    for (const QString& name : names) {
        if (name.startsWith(QLatin1String("js"))) return true;
        if (!name.startsWith(QLatin1String("event"))) continue;
        QFile keys(QStringLiteral("/sys/class/input/%1/device/capabilities/key").arg(name));
        if (keys.open(QIODevice::ReadOnly) && Gamepad::HasPadButtons(keys.readAll())) return true;
    }
    return false;
}

PadMap::Button ButtonOf(int b) {
    using B = PadMap::Button;
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return B::South;
        case SDL_CONTROLLER_BUTTON_B:
            return B::East;
        case SDL_CONTROLLER_BUTTON_X:
            return B::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return B::North;
        case SDL_CONTROLLER_BUTTON_BACK:
            return B::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return B::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return B::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return B::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return B::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return B::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return B::Right;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return B::LeftShoulder;
        default:
            return B::Other;
    }
}

PadMap::Axis AxisOf(int a) {
    if (a == SDL_CONTROLLER_AXIS_LEFTX) return PadMap::Axis::LeftX;
    if (a == SDL_CONTROLLER_AXIS_LEFTY) return PadMap::Axis::LeftY;
    return PadMap::Axis::Other;
}

// A notifier may be let go of from inside its own signal: it goes once
// control is back in the event loop.
void LetGo(std::unique_ptr<QSocketNotifier>& notifier) {
    if (!notifier) return;
    notifier->setEnabled(false);
    notifier.release()->deleteLater();
}

}  // namespace

bool Gamepad::HasPadButtons(const QByteArray& keyBits) {
    // Words of 64 bits in hexadecimal, the highest first; the kernel leaves
    // out leading zero words.
    const QList<QByteArray> words = keyBits.trimmed().split(' ');
    constexpr int kFirst = 0x120, kLast = 0x13f;  // BTN_JOYSTICK ... the end of BTN_GAMEPAD's block
    for (qsizetype i = 0; i < words.size(); ++i) {
        const int base = static_cast<int>(words.size() - 1 - i) * 64;
        if (base > kLast || base + 63 < kFirst) continue;
        bool ok = false;
        const quint64 word = words[i].toULongLong(&ok, 16);
        if (!ok) return false;
        for (int bit = std::max(kFirst, base); bit <= std::min(kLast, base + 63); ++bit)
            if (word >> (bit - base) & 1) return true;
    }
    return false;
}

struct Gamepad::Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instance = -1;
    int number = 0;
    int fd = -1;  // the pad's own device, read only to know when to look
    std::unique_ptr<QSocketNotifier> notifier;
    PadMap map;
};

Gamepad::Gamepad(QObject* parent) : QObject(parent) {
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &Gamepad::pump);
    settle_.setSingleShot(true);
    connect(&settle_, &QTimer::timeout, this, &Gamepad::settle);
}

Gamepad::~Gamepad() {
    sink_ = nullptr;  // the window going away hears of no key
    while (!pads_.empty()) close(pads_.back()->instance);
    delete devices_;
    if (inotify_ >= 0) ::close(inotify_);
    if (started_) Sdl::Get().QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepad::watchDevices(const QString& dir) {
    if (inotify_ >= 0) return;
    inputDir_ = dir;
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0) return;
    // Nodes come and go, and udev changes their owners once it has dealt
    // with them.
    if (inotify_add_watch(inotify_, QFile::encodeName(dir).constData(),
                          IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM) < 0) {
        ::close(inotify_);
        inotify_ = -1;
        return;  // no /dev/input: no pads
    }
    devices_ = new QSocketNotifier(inotify_, QSocketNotifier::Read);
    connect(devices_, &QSocketNotifier::activated, this, &Gamepad::devicesChanged);
    // A pad already there is taken up once the window is on the screen:
    // SDL costs the first frame nothing.
    if (JoystickThere(inputDir_)) {
        settleStep_ = 0;
        settle_.start(kFirstLookMs);
    }
}

void Gamepad::devicesChanged() {
    if (inotify_ >= 0) {
        char buffer[4096];
        while (::read(inotify_, buffer, sizeof buffer) > 0) {
        }
    }
    settleStep_ = 0;
    settle_.start(kSettleMs[0]);
}

void Gamepad::settle() {
    if (failed_) return;
    if (!started_ && JoystickThere(inputDir_)) start();
    if (started_) pump();
    if (++settleStep_ < static_cast<int>(std::size(kSettleMs)))
        settle_.start(kSettleMs[settleStep_] - kSettleMs[settleStep_ - 1]);
}

bool Gamepad::start() {
    if (started_) return true;
    if (failed_) return false;
    Sdl& sdl = Sdl::Get();
    if (!sdl.loaded || !sdl.padOk) {
        fail(sdl.loaded ? "libSDL2-2.0.so.0 lacks the game-controller functions" : sdl.error);
        return false;
    }
    // The window has the keyboard, not SDL, which has no window: the pads
    // are read whatever SDL thinks of the focus (the window decides).
    sdl.SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Through HIDAPI many pads send a report hundreds of times a second even
    // untouched; through the kernel's event devices a pad speaks only when
    // something changes, and the program can sleep.
    sdl.SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    if (sdl.InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        fail(sdl.GetError());
        return false;
    }
    started_ = true;
    pump();  // the pads already there
    return true;
}

void Gamepad::fail(const std::string& why) {
    failed_ = true;
    error_ = why;
    qWarning("brisko: no gamepad (%s); the keyboard plays", why.c_str());
}

void Gamepad::pump() {
    if (!started_) return;
    const Sdl& sdl = Sdl::Get();
    sdl.PumpEvents();
    SDL_Event events[32];
    int n = 0;
    // Every event SDL queued: the pads' are read, the rest has no reader.
    while ((n = sdl.PeepEvents(events, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
        for (int i = 0; i < n; ++i) {
            const SDL_Event& e = events[i];
            Pad* pad = find(e.cbutton.which);  // for a pad's button or axis
            switch (e.type) {
                case SDL_CONTROLLERDEVICEADDED:
                    open(e.cdevice.which);
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    close(e.cdevice.which);
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP:
                    if (pad)
                        send(pad->map.button(ButtonOf(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN,
                                             nextShown_ && nextShown_()));
                    break;
                case SDL_CONTROLLERAXISMOTION:
                    if (pad) send(pad->map.axis(AxisOf(e.caxis.axis), e.caxis.value));
                    break;
                default:
                    break;
            }
        }
    }
}

Gamepad::Pad* Gamepad::find(int instance) {
    for (auto& p : pads_)
        if (p->instance == instance) return p.get();
    return nullptr;
}

void Gamepad::open(int deviceIndex) {
    const Sdl& sdl = Sdl::Get();
    SDL_GameController* controller = sdl.GameControllerOpen(deviceIndex);
    if (!controller) {
        qWarning("brisko: a gamepad could not be opened (%s)", sdl.GetError());
        return;
    }
    const SDL_JoystickID instance = sdl.JoystickInstanceID(sdl.GameControllerGetJoystick(controller));
    if (find(instance)) {
        sdl.GameControllerClose(controller);  // opened twice: SDL counts
        return;
    }
    auto pad = std::make_unique<Pad>();
    pad->controller = controller;
    pad->instance = instance;
    // The lowest number no pad has, so two pads' keys differ.
    while (std::any_of(pads_.begin(), pads_.end(), [&pad](const auto& p) { return p->number == pad->number; }))
        ++pad->number;
    pad->map = PadMap(pad->number);
    if (const char* path = sdl.GameControllerPath(controller)) {
        pad->fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (pad->fd >= 0) {
            pad->notifier = std::make_unique<QSocketNotifier>(pad->fd, QSocketNotifier::Read);
            Pad* p = pad.get();
            connect(pad->notifier.get(), &QSocketNotifier::activated, this, [this, p] { readDevice(*p); });
        }
    }
    pads_.push_back(std::move(pad));
    ++takenUp_;
    if (pads_.back()->fd < 0 && !poll_.isActive()) poll_.start();
}

void Gamepad::readDevice(Pad& pad) {
    // Our own copy of the device's events only says that something
    // happened; SDL reads its own.
    char buffer[1024];
    ssize_t got = 0;
    while ((got = ::read(pad.fd, buffer, sizeof buffer)) > 0) {
    }
    if (got < 0 && errno != EAGAIN && errno != EINTR) {
        // Gone (ENODEV): stop listening, and let SDL tell it is gone.
        LetGo(pad.notifier);
        ::close(pad.fd);
        pad.fd = -1;
        devicesChanged();
    }
    pump();
}

void Gamepad::close(int instance) {
    for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        Pad& pad = **it;
        if (pad.instance != instance) continue;
        send(pad.map.releaseAll());
        LetGo(pad.notifier);
        if (pad.fd >= 0) ::close(pad.fd);
        Sdl::Get().GameControllerClose(pad.controller);
        pads_.erase(it);
        break;
    }
    bool polled = false;
    for (const auto& p : pads_) polled = polled || p->fd < 0;
    if (!polled) poll_.stop();
}

void Gamepad::send(const std::vector<PadMap::Key>& keys) {
    if (!sink_) return;
    for (const PadMap::Key& k : keys) sink_(k);
}

}  // namespace brisko::desktop
