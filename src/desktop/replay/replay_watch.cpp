#include "desktop/replay/replay_watch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "desktop/replay/desktop_driver.h"
#include "files/files.h"

namespace brisko::script {

namespace {

// Takes the player's own keys and clicks while a replay plays: keys steer
// the watching, nothing reaches the game. The replay's inputs are sent by
// the program, not by the player, and pass.
class WatchControls : public QObject {
  public:
    WatchControls(desktop::GameWindow& window, DesktopDriver& driver, QString name, int speed)
        : window_(window), driver_(driver), name_(std::move(name)), speed_(speed) {
        label_ = new QLabel(&window_.view());
        label_->setObjectName(QStringLiteral("replayOverlay"));
        label_->setStyleSheet(
            QStringLiteral("QLabel { background: rgba(0, 0, 0, 160); color: white; padding: 3px 7px; "
                           "font-weight: bold; }"));
        label_->move(6, 6);
        label_->show();
        driver_.setSpeed(speed_);
        show();
        qApp->installEventFilter(this);
    }
    ~WatchControls() override { qApp->removeEventFilter(this); }

    // The end: the verdict in the title, a plain word of what comes next
    // over the scene, and the window the player's again (its menus work).
    void end(const std::string& verdict) {
        ended_ = true;
        driver_.setSpeed(speed_);
        label_->setText(QString::fromUtf8("Replay finished \u2014 press R to watch again, Esc to close"));
        label_->adjustSize();
        window_.setWindowTitle(QStringLiteral("Replay of %1: %2").arg(name_, QString::fromStdString(verdict)));
    }
    // The player asked to watch it again (R at the end).
    bool again() const { return again_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!event->spontaneous()) return false;
        // Only what happens in the game window; a box of its own takes its keys.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != &window_) return false;
        if (ended_) return event->type() == QEvent::KeyPress && endKey(static_cast<QKeyEvent*>(event));
        switch (event->type()) {
            case QEvent::KeyPress:
                steer(static_cast<QKeyEvent*>(event));
                return true;
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                return true;
            default:
                return false;
        }
    }

  private:
    // At the end, R watches again and Esc or Q close; other keys are the
    // game's again.
    bool endKey(QKeyEvent* k) {
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        if (k->key() == Qt::Key_R) again_ = true;
        if (k->key() != Qt::Key_R && k->key() != Qt::Key_Escape && k->key() != Qt::Key_Q) return false;
        window_.close();
        return true;
    }

    void steer(QKeyEvent* k) {
        switch (k->key()) {
            case Qt::Key_Space:
            case Qt::Key_P:
                paused_ = !paused_;
                break;
            case Qt::Key_Plus:
            case Qt::Key_Equal:
            case Qt::Key_Right:
                speed_ = std::min(speed_ * 2, 8);
                break;
            case Qt::Key_Minus:
            case Qt::Key_Left:
                speed_ = std::max(speed_ / 2, 1);
                break;
            case Qt::Key_Escape:
            case Qt::Key_Q:
                window_.close();
                return;
            default:
                return;
        }
        if (ended_) return;
        driver_.setSpeed(paused_ ? 0 : speed_);
        show();
    }

    void show() {
        const QString state = paused_ ? QStringLiteral("paused") : QStringLiteral("x%1").arg(speed_);
        label_->setText(QStringLiteral("REPLAY  %1    Space pause  +/- speed").arg(state));
        label_->adjustSize();
        window_.setWindowTitle(QStringLiteral("Replay of %1 (%2) - Brisko").arg(name_, state));
    }

    desktop::GameWindow& window_;
    DesktopDriver& driver_;
    QString name_;
    QLabel* label_ = nullptr;
    int speed_ = 1;
    bool paused_ = false;
    bool ended_ = false;
    bool again_ = false;
};

}  // namespace

std::string ReplayVerdict(int failed, int firstFailureLine, const std::string& firstFailure) {
    if (failed == 0) return "the replay held";
    return "the replay parted from the game at line " + std::to_string(firstFailureLine) + ": " + firstFailure;
}

std::string StoppedVerdict(int line, std::int64_t gameMs, int failed, int firstFailureLine,
                           const std::string& firstFailure) {
    const std::int64_t s = gameMs / 1000;
    char time[32];
    if (s >= 3600)
        std::snprintf(time, sizeof time, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                      static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    else
        std::snprintf(time, sizeof time, "%lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
    std::string v = "stopped at line " + std::to_string(line) + ", " + time + " into the game";
    if (failed == 0) return v + "; no check had failed by then";
    return v + "; the replay had parted from the game at line " + std::to_string(firstFailureLine) + ": " +
           firstFailure;
}

namespace {

// Plays the replay once in a window of its own; `again`: the player asked to
// watch it again at the end.
int WatchOnce(const std::string& file, const ReplayFile& replay, const WatchOptions& options, bool& again);

}  // namespace

int WatchReplay(const std::string& file, const WatchOptions& options) {
    const ReplayFile replay = ReadReplay(file);
    if (!replay.error.empty()) {
        std::cerr << "brisko: " << replay.error << "\n";
        QMessageBox box(
            QMessageBox::Warning, QString::fromUtf8(brisko::kAppName),
            QStringLiteral("This file cannot be played as a replay.\n\n%1").arg(QString::fromStdString(replay.error)),
            QMessageBox::Ok);
        if (!options.closeAtEnd) box.exec();
        return 2;
    }
    for (;;) {
        bool again = false;
        const int status = WatchOnce(file, replay, options, again);
        if (!again) return status;
    }
}

namespace {

int WatchOnce(const std::string& file, const ReplayFile& replay, const WatchOptions& options, bool& again) {
    desktop::GameWindow window;
    // The replay keeps the time: the clock moves only when the driver moves
    // it, in step with the wall clock.
    window.setWallClockRunning(false);
    window.menuBar()->setEnabled(false);  // the player's menu commands would change the game
    window.start();
    window.show();
    QApplication::processEvents();

    DesktopDriver driver(window, DesktopDriver::Pace::RealTime);
    std::ostringstream failures;
    Runner runner(driver, failures, files::FileName(file));
    const std::string shortName = files::FileName(file.substr(file.find_last_of('/') + 1));
    WatchControls controls(window, driver, QString::fromStdString(shortName), std::clamp(options.speed, 1, 8));
    // The lines are read as they play: only the file's text is held.
    LineReader reader(replay.text);
    ParsedLine line;
    int stoppedAt = 0;  // the line playing when the player stopped the watching
    while (reader.next(line)) {
        // The player's File > Exit ends the recording; the watching window
        // stays to say how the replay went.
        if (line.command && line.command->op == Op::Menu && line.command->name == "mnuExit") continue;
        runner.run(line);
        QApplication::processEvents();
        if (!window.isVisible() || window.hasQuit()) {
            // Closed by the player (Esc, Q, the window's close button). A
            // wait cut short, or lines left, is a replay not watched to the end.
            LineReader rest = reader;
            ParsedLine next;
            const bool cut = line.command && (line.command->op == Op::Wait || line.command->op == Op::Stall);
            if (cut || rest.next(next)) stoppedAt = line.line;
            break;
        }
    }
    const Result& r = runner.result();
    const std::string verdict =
        stoppedAt ? StoppedVerdict(stoppedAt, driver.now(), r.failed, runner.firstFailureLine(), runner.firstFailure())
                  : ReplayVerdict(r.failed, runner.firstFailureLine(), runner.firstFailure());
    std::cout << failures.str() << verdict << "\n" << std::flush;
    if (window.isVisible()) {
        controls.end(verdict);
        if (options.closeAtEnd) {
            window.close();
        } else {
            // The game is the player's from here: the menus work, time runs.
            window.menuBar()->setEnabled(true);
            window.setWallClockRunning(true);
            QApplication::exec();
            again = controls.again();
        }
    }
    if (r.failed != 0) return 1;
    return stoppedAt ? 3 : 0;
}

}  // namespace

}  // namespace brisko::script
