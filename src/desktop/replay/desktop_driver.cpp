#include "desktop/replay/desktop_driver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <algorithm>
#include <functional>

#include "desktop/sceneview.h"

namespace brisko::script {

namespace {

// Uneven steps, all shorter than the 25 ms acorn timer, so that no timer is
// ever more than one interval behind when the clock catches up.
constexpr std::int64_t kSteps[] = {7, 13, 24, 1, 19, 11, 3, 22, 17, 5};

}  // namespace

KeyStroke StrokeFor(std::int16_t code) {
    if (code >= '0' && code <= '9') return {Qt::Key_0 + (code - '0'), Qt::KeypadModifier, QString(QChar(code))};
    switch (code) {
        case key::kThrow:
            return {Qt::Key_Space, Qt::NoModifier, " "};
        case key::kEsc:
            return {Qt::Key_Escape, Qt::NoModifier, QString(QChar(key::kEsc))};
        case key::kEnter:
            return {Qt::Key_Return, Qt::NoModifier, "\r"};
        case '\t':
            return {Qt::Key_Tab, Qt::NoModifier, "\t"};
        case '\b':
            return {Qt::Key_Backspace, Qt::NoModifier, QString(QChar('\b'))};
    }
    const QChar c(static_cast<char16_t>(code));
    if (c.isLetter() && code < 128) {
        const int key = Qt::Key_A + (c.toUpper().unicode() - 'A');
        return {key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c)};
    }
    // Any other character: the key that types it is the character itself.
    return {code < 128 ? static_cast<int>(code) : static_cast<int>(Qt::Key_unknown), Qt::NoModifier, QString(c)};
}

DesktopDriver::DesktopDriver(desktop::GameWindow& window, Pace pace) : w_(window), pace_(pace) {
    w_.setMessageBoxHook([this](const QString& caption, const QString& text) {
        ++boxCount_;
        forms::KeepBox(boxes_, caption.toStdString(), text.toStdString());
    });
}

void DesktopDriver::next() {
    // A real click in the middle of the button: press gives it the focus,
    // release over it presses it.
    const auto px = desktop::PixelRect(w_.game().cmdgo.rect());
    if (!px) return;
    const QPointF at = QRectF(*px).center();
    QWidget* view = &w_.view();
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view, &release);
}

void DesktopDriver::key(std::int16_t code) {
    const KeyStroke k = StrokeFor(code);
    QWidget* view = &w_.view();
    QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
    QApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
    QApplication::sendEvent(view, &release);
}

void DesktopDriver::menu(forms::MenuItem& item) {
    if (QAction* a = w_.menuAction(QString::fromStdString(item.name()))) {
        w_.callGame({});  // the menu bar follows items a script switched on
        a->trigger();
    } else {
        // An item without a command of its own (a submenu): choosing it opens it.
        item.choose();
    }
}

void DesktopDriver::advance(std::int64_t to) {
    while (now() < to && !w_.hasQuit()) {
        const std::int64_t step = kSteps[step_++ % std::size(kSteps)];
        w_.advanceTo(std::min(to, now() + step));
    }
}

void DesktopDriver::pace(std::int64_t ms, const std::function<void(std::int64_t)>& step) {
    QElapsedTimer wall;
    wall.start();
    std::int64_t seen = 0, played = 0;
    while (played < ms && !w_.hasQuit()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        const std::int64_t elapsed = wall.elapsed();
        played = std::min(ms, played + (elapsed - seen) * speed_);
        seen = elapsed;
        step(played);
        if (played < ms) QThread::msleep(2);
    }
    QApplication::processEvents();
}

void DesktopDriver::wait(std::int64_t ms) {
    const std::int64_t target = now() + ms;
    if (pace_ == Pace::Steps) {
        advance(target);
        QApplication::processEvents();
        return;
    }
    // Real time: the clock follows the wall clock, in small steps, while the
    // window paints.
    // Each step ends on a tick's due time or where the wall clock is, so no
    // tick is ever late: the game plays exactly as `wait` plays it headless.
    const std::int64_t from = now();
    pace(ms, [this, from](std::int64_t played) {
        while (now() < from + played && !w_.hasQuit()) {
            const std::int64_t due = w_.game().clock.nextDue();
            w_.advanceTo(due > now() && due < from + played ? due : from + played);
        }
    });
}

void DesktopDriver::stall(std::int64_t ms) {
    const std::int64_t target = now() + ms;
    // The window stands still for the stall, then catches up at once.
    if (pace_ == Pace::RealTime) pace(ms, [](std::int64_t) {});
    if (!w_.hasQuit()) w_.advanceTo(target);
    QApplication::processEvents();
}

}  // namespace brisko::script
