#include "desktop/gamewindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QShowEvent>
#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <map>

#include "desktop/keymap.h"
#include "script/script.h"

namespace brisko::desktop {

using forms::MenuItem;
using forms::SceneObject;

namespace {

// The caption, the menu bar and the border take this much of the window's
// outer size; the rest is the drawing area: 8900 x 8100 twips (593 x 540
// pixels), so the NEXT button, whose bottom edge is at 8055, shows whole.
constexpr float kFrameWidthTwips = 100;
constexpr float kFrameHeightTwips = 600;
constexpr int kLargestArea = 4096;

int AreaPixels(float outerTwips, float frameTwips) {
    const double px = std::floor((static_cast<double>(outerTwips) - frameTwips) / kTwipsPerPixel);
    return static_cast<int>(std::clamp(px, 1.0, static_cast<double>(kLargestArea)));
}

bool Clickable(const SceneObject& o) { return o.kind() == forms::Kind::Button && o.onClick; }

// Keeps track of entries into the game so none starts inside another.
class Entry {
  public:
    explicit Entry(int& depth) : depth_(depth) { ++depth_; }
    ~Entry() { --depth_; }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

  private:
    int& depth_;
};

}  // namespace

GameWindow::GameWindow(QWidget* parent)
    : QMainWindow(parent), game_(std::make_unique<brisko::frmBrisko>(*this)), clock_(game_->clock) {
    setWindowTitle(QString::fromUtf8(brisko::kWindowCaption));
    setWindowIcon(QIcon(QStringLiteral(":/assets/brisko.ico")));

    view_ = new SceneView(game_->scene, this);
    view_->setBackgroundPicture("frmBrisko.jpg");
    view_->installEventFilter(this);
    setCentralWidget(view_);
    view_->setFocus();

    buildMenus();
    addSoundMenu();
    // The window takes the size its drawing area and menu bar need; the
    // player cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    SetWindowSize(9000, 8700);
    // The title card decodes on the other core while the fonts load for the
    // menu bar (the first thing that measures text).
    view_->prefetchShownPictures();
    view_->setZoom(initialZoom());

    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &GameWindow::wake);
}

GameWindow::~GameWindow() {
    timer_.stop();
    view_->removeEventFilter(this);
}

void GameWindow::start() {
    clock_.start();
    callGame([this] { game_->Form_Load(); });
}

void GameWindow::setWallClockSource(WallClockSource source) {
    clock_.setWallClock(std::move(source));
    armTimer();
}

void GameWindow::wake() {
    const std::uint64_t menus = game_->scene.menuVersion();
    bool seen = false;
    if (!enter({}, &seen)) return;
    clock_.woke(seen || menus != game_->scene.menuVersion());
    armTimer();
}

void GameWindow::setRecorder(std::unique_ptr<Recorder> recorder) {
    recorder_ = std::move(recorder);
    Recorder* r = recorder_.get();
    clock_.setMoveObserver(r ? ClockPolicy::MoveObserver([r](bool catchUp, qint64 to) { r->clockMoves(catchUp, to); })
                             : ClockPolicy::MoveObserver());
}

bool GameWindow::callGame(const std::function<void()>& call, const PlayerInput* input) {
    // Anything but the timer is the player at work: every tick on time.
    clock_.playerActed();
    if (input && audio_) audio_->playerArrived();
    if (!enter(call, nullptr, input)) return false;
    armTimer();
    return true;
}

bool GameWindow::enter(const std::function<void()>& call, bool* seen, const PlayerInput* input) {
    if (quit_ || depth_ > 0) return false;
    {
        Entry entry(depth_);
        try {
            clock_.catchUp();
            if (call && !quit_) {
                if (recorder_ && input) recorder_->input(*input);
                call();
            }
        } catch (const std::exception& e) {
            // A fault in one handler must not take the whole program down.
            qWarning("brisko: a game handler failed: %s", e.what());
        }
        if (recorder_) recorder_->entered();
    }
    if (quit_) return true;
    const bool painted = view_->updateDirty();
    if (seen) *seen = painted;
    syncMenus();
    return true;
}

void GameWindow::advanceTo(qint64 ms) {
    callGame([this, ms] { clock_.playTo(ms); });
}

void GameWindow::setWallClockRunning(bool on) {
    if (on == clock_.running()) return;
    // Ticks put off until now happen before the clock stops.
    if (!on && clock_.sleeping()) enter({}, nullptr);
    clock_.setRunning(on);
    armTimer();
}

void GameWindow::armTimer() {
    const auto wake = quit_ || depth_ > 0 ? std::nullopt : clock_.plan([this] { return view_->fullyCovered(); });
    if (!wake) {
        timer_.stop();
        return;
    }
    plannedWake_ = wake->at;
    timer_.start(static_cast<int>(std::min<qint64>(wake->in, INT_MAX)));
}

// ---- Menus -----------------------------------------------------------------

void GameWindow::buildMenus() {
    const auto& items = game_->scene.menus();
    auto hasChildren = [&items](const MenuItem* m) {
        return std::any_of(items.begin(), items.end(), [m](const MenuItem* c) { return c->parent() == m; });
    };
    std::map<const MenuItem*, QMenu*> menus;
    for (MenuItem* item : items) {
        const QString name = QString::fromStdString(item->name());
        const QString caption = QString::fromStdString(item->caption());
        QMenu* parentMenu = item->parent() ? menus[item->parent()] : nullptr;
        if (item->parent() && !parentMenu) {
            qWarning("brisko: menu item %s comes before its menu", qPrintable(name));
            continue;
        }
        QAction* action = nullptr;
        if (item->separator()) {
            if (!parentMenu) continue;
            action = parentMenu->addSeparator();
        } else if (hasChildren(item)) {
            QMenu* menu = parentMenu ? parentMenu->addMenu(caption) : menuBar()->addMenu(caption);
            menu->setObjectName(name);
            menus[item] = menu;
            action = menu->menuAction();
        } else {
            action = parentMenu ? parentMenu->addAction(caption) : menuBar()->addAction(caption);
            if (!item->shortcut().empty()) action->setShortcut(QKeySequence(QString::fromStdString(item->shortcut())));
            connect(action, &QAction::triggered, this, [this, item] {
                const PlayerInput in{PlayerInput::Kind::Menu, 0, item->name()};
                callGame([item] { item->choose(); }, &in);
            });
        }
        action->setObjectName(name);
        actions_.emplace_back(item, action);
    }
    // The desktop's own command comes after the game's File items.
    if (QMenu* file = menus.count(&game_->mnuFile) ? menus[&game_->mnuFile] : nullptr) {
        file->addSeparator();
        QAction* open = file->addAction(tr("&Open Replay..."));
        open->setObjectName(QStringLiteral("openReplay"));
        connect(open, &QAction::triggered, this, &GameWindow::openReplay);
    }
    menuVersion_ = game_->scene.menuVersion() - 1;  // force the first sync
    syncMenus();
}

void GameWindow::syncMenus() {
    if (game_->scene.menuVersion() == menuVersion_) return;
    menuVersion_ = game_->scene.menuVersion();
    for (auto& [item, action] : actions_) action->setEnabled(item->Enabled());
    noteProgress();
}

// View > Sound (Ctrl+M), between the game's Options and Information menus:
// the sound effects on or off, remembered in the player's settings.
void GameWindow::addSoundMenu() {
    settings_ = std::make_unique<Settings>();
    audio_ = new Audio(this);
    audio_->setMuted(!settings_->sound());
    audio_->waitForPlayer();

    auto* view = new QMenu(QStringLiteral("&View"), this);
    view->setObjectName(QStringLiteral("mnuView"));
    view->menuAction()->setObjectName(QStringLiteral("mnuView"));
    QMenu* info = menuBar()->findChild<QMenu*>(QStringLiteral("mnuInfo"));
    menuBar()->insertMenu(info ? info->menuAction() : nullptr, view);
    QAction* sound = view->addAction(QStringLiteral("&Sound"));
    sound->setObjectName(QStringLiteral("mnuSound"));
    sound->setCheckable(true);
    sound->setChecked(settings_->sound());
    sound->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
    connect(sound, &QAction::toggled, this, [this](bool on) {
        settings_->setSound(on);
        audio_->setMuted(!on);
    });
    addComforts(view);
}

void GameWindow::Cue(std::string_view name) {
    if (audio_ && !quit_) audio_->play(name);
}

QAction* GameWindow::menuAction(const QString& name) const {
    for (const auto& [item, action] : actions_)
        if (action->objectName() == name) return action;
    return nullptr;
}

// A recorded game opens in a window of its own, so this game goes on.
void GameWindow::openReplay() {
    const QString file =
        QFileDialog::getOpenFileName(this, tr("Open Replay"), Recorder::folder(), tr("Brisko replays (*.bsk)"));
    if (file.isEmpty()) return;
    const script::ReplayFile replay = script::ReadReplay(file.toStdString());
    if (!replay.error.empty()) {
        QMessageBox::warning(
            this, tr("Open Replay"),
            tr("This file cannot be played as a replay.\n\n%1").arg(QString::fromStdString(replay.error)));
        return;
    }
    // After --, a name that begins with '-' is still the file.
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), {QStringLiteral("--"), file}))
        QMessageBox::warning(this, tr("Open Replay"), tr("The replay could not be started."));
}

// ---- The window system -----------------------------------------------------

void GameWindow::MsgBox(const std::string& caption, const std::string& text) {
    if (quit_) return;
    // A box without a caption of its own carries the program's name.
    const QString title = caption.empty() ? QApplication::applicationName() : QString::fromStdString(caption);
    const QString body = QString::fromStdString(text);
    if (messageBoxHook_) {
        messageBoxHook_(title, body);
        return;
    }
    // Show what the game has drawn so far behind the box.
    view_->updateDirty();
    QMessageBox box(QMessageBox::NoIcon, title, body, QMessageBox::Ok, this);
    box.exec();
    // The keyboard comes back to the game window, with its menu shortcuts,
    // also where no window manager hands it back.
    if (isVisible() && !quit_) activateWindow();
}

void GameWindow::Quit() {
    if (quit_) return;
    quit_ = true;
    timer_.stop();
    close();
    QCoreApplication::quit();
}

void GameWindow::SetWindowSize(float widthTwips, float heightTwips) {
    if (!std::isfinite(widthTwips) || !std::isfinite(heightTwips)) return;
    view_->setSceneSize(QSize(AreaPixels(widthTwips, kFrameWidthTwips), AreaPixels(heightTwips, kFrameHeightTwips)));
}

void GameWindow::closeEvent(QCloseEvent* event) {
    // Closing the window ends the program: no game event after this one.
    quit_ = true;
    timer_.stop();
    // A box still open (a help box, the refusal) goes with the window, so
    // the handler that opened it returns and the program can end.
    for (QMessageBox* box : findChildren<QMessageBox*>()) box->reject();
    audio_->close();
    event->accept();
}

void GameWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The window asks for the keyboard when it first shows, so the keys and
    // the menu shortcuts work at once, also where no window manager hands
    // the focus to a new window.
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        activateWindow();
        // Back in full screen if the player left it so.
        if (settings_->fullScreen()) QTimer::singleShot(0, this, [this] { setFullScreen(true); });
    }
}

// ---- Keys and clicks -------------------------------------------------------

void GameWindow::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (quit_) return;
    const auto code = KeyToChar(event->key(), event->modifiers(), event->text());
    if (code) pressKey(event->key(), *code, event->isAutoRepeat());
}

void GameWindow::pressKey(int key, std::int16_t code, bool autoRepeat) {
    // A walk key held down walks on its own; its repeats are not typed.
    if (!held_.press(key, code, autoRepeat)) return;
    // Where the key goes is decided now, before the ticks it waited for.
    if (const forms::KeyRoute route = game_->scene.routeKey(code, autoRepeat)) {
        const PlayerInput in{
            PlayerInput::Kind::Key, code, {}, route.target(), route.action() == forms::KeyRoute::Action::Press};
        callGame([route] { route(); }, &in);
    }
}

void GameWindow::padKey(const PadMap::Key& key) {
    if (!key.down) {
        held_.release(key.key, false);
        return;
    }
    // The pad plays where the keyboard would: not while a menu, a message
    // box or another program has the keyboard.
    if (quit_ || QApplication::focusWidget() != view_) return;
    pressKey(key.key, key.code, false);
}

bool GameWindow::nextShown() const {
    const SceneObject* focus = game_->scene.focus();
    return focus && focus->Visible && Clickable(*focus) && !focus->onKeyPress;
}

void GameWindow::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    held_.release(event->key(), event->isAutoRepeat());
}

bool GameWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        const QPoint pixel = view_->toScene(mouse->position().toPoint());
        return event->type() == QEvent::MouseButtonPress ? mousePress(pixel) : mouseRelease(pixel);
    }
    return QMainWindow::eventFilter(watched, event);
}

// Pressing the mouse on a button gives it the focus; releasing it over the
// same button clicks it.
bool GameWindow::mousePress(QPoint pixel) {
    if (quit_) return true;
    SceneObject* button = view_->objectAt(pixel, Clickable);
    if (!button) return true;
    pressed_ = button;
    view_->setPressed(button);
    callGame([button] { button->SetFocus(); });
    return true;
}

bool GameWindow::mouseRelease(QPoint pixel) {
    SceneObject* button = pressed_;
    pressed_ = nullptr;
    view_->setPressed(nullptr);
    if (quit_ || !button) return true;
    // The one button is NEXT: a script's `next` gives it the focus and clicks it.
    const PlayerInput in{PlayerInput::Kind::Next, 0, {}};
    if (view_->objectAt(pixel, Clickable) == button) callGame([button] { button->onClick(); }, &in);
    return true;
}

}  // namespace brisko::desktop
