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
#include <iostream>
#include <map>

#include "desktop/away.h"
#include "desktop/controlsdialog.h"
#include "desktop/keymap.h"
#include "files/files.h"
#include "script/script.h"
#include "shell/settings.h"
#include "shell/view.h"

namespace brisko::desktop {

using forms::MenuItem;
using forms::SceneObject;

GameWindow::GameWindow(QWidget* parent) : QMainWindow(parent), session_(std::make_unique<shell::Session>(*this)) {
    setWindowTitle(QString::fromUtf8(brisko::kWindowCaption));
    setWindowIcon(QIcon(QStringLiteral(":/assets/brisko.ico")));

    view_ = new SceneView(game().scene, this);
    view_->setBackgroundPicture("frmBrisko.jpg");
    view_->installEventFilter(this);
    setCentralWidget(view_);
    view_->setFocus();

    buildGameMenus();
    buildServices();
    buildFaceMenus();
    continue_ = findChild<QAction*>(QStringLiteral("mnuContinue"));
    // The window opens at the player's zoom; the player may resize it,
    // maximise it or take it to full screen (desktop/zoom.h).
    SetWindowSize(9000, 8700);
    // The title card decodes on the other core while the fonts load for the
    // menu bar (the first thing that measures text).
    view_->prefetchShownPictures();
    zoom_->setZoom(zoom_->initialZoom(), false);

    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &GameWindow::wake);
}

GameWindow::~GameWindow() {
    timer_.stop();
    view_->removeEventFilter(this);
}

// Everything the window offers beside the game, in one place.
void GameWindow::buildServices() {
    settings_ = std::make_unique<Settings>();
    session_->applySettings(settings_->values());
    view_->setTitleLine(&game().pictitle, shell::KeyLine(session_->bindings()));

    audio_ = new Audio(this);
    audio_->setMuted(!settings_->sound());
    audio_->waitForPlayer();

    zoom_ = new Zoom(*this, *view_, *settings_);

    extras_ = std::make_unique<ExtrasFace>(*session_, *view_, [this](const std::string& m) { tellPlayer(m); });
    extras_->extras().applySettings(settings_->values());

    // A pad's keys go where the keyboard's go.
    gamepad_ = new Gamepad(this);
    gamepad_->setSink([this](const shell::PadMap::Key& k) { padKey(k); });
    gamepad_->setNextShown([this] { return session_->nextShown(); });

    // A key let go while the keyboard was elsewhere (a menu, a message box,
    // another program) is never seen coming up: keys held count as let go
    // whenever the drawing area loses the keyboard.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != view_) session_->releaseAllKeys();
    });
    away_ = new AwayWatch(this, menuBar());
    connect(away_, &AwayWatch::menuOpenChanged, this, &GameWindow::menuOpened);
    connect(away_, &AwayWatch::left, this, &GameWindow::playerLeft);
}

void GameWindow::start() {
    session_->start();
    afterEntry();
    armTimer();
}

void GameWindow::setWallClockSource(WallClockSource source) {
    session_->clock().setWallClock(std::move(source));
    armTimer();
}

void GameWindow::wake() {
    extras_->extras().wake([this] { return afterEntry(); });
    armTimer();
}

void GameWindow::setRecorder(std::unique_ptr<Recorder> recorder) {
    recorder_ = std::move(recorder);
    session_->setWatcher(recorder_.get());
}

bool GameWindow::callGame(const std::function<void()>& call, const PlayerInput* input) {
    if (input && audio_) audio_->playerArrived();
    if (!session_->act(call, input)) return false;
    afterEntry();
    armTimer();
    return true;
}

bool GameWindow::afterEntry() {
    if (quit_) return false;
    const bool painted = view_->updateDirty();
    syncMenus();
    extras_->refresh();
    if (continue_) continue_->setEnabled(extras_->extras().canContinue());
    return painted;
}

void GameWindow::advanceTo(qint64 ms) {
    if (session_->advanceTo(ms)) afterEntry();
    armTimer();
}

void GameWindow::setWallClockRunning(bool on) {
    session_->setRunning(on);
    afterEntry();
    armTimer();
}

void GameWindow::armTimer() {
    const auto wake = quit_ ? std::nullopt : extras_->extras().plan([this] { return view_->fullyCovered(); });
    if (!wake) {
        timer_.stop();
        return;
    }
    plannedWake_ = wake->at;
    timer_.start(static_cast<int>(std::min<qint64>(wake->in, INT_MAX)));
}

// ---- Menus -----------------------------------------------------------------

void GameWindow::buildGameMenus() {
    const auto& items = game().scene.menus();
    auto hasChildren = [&items](const MenuItem* m) {
        return std::any_of(items.begin(), items.end(), [m](const MenuItem* c) { return c->parent() == m; });
    };
    std::map<const MenuItem*, QMenu*> menus;
    for (MenuItem* item : items) {
        const QString name = QString::fromStdString(item->name());
        const QString caption = QString::fromStdString(item->caption());
        QMenu* parentMenu = item->parent() ? menus[item->parent()] : nullptr;
        if (item->parent() && !parentMenu) continue;  // an item before its menu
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
            if (!item->shortcut().empty()) {
                QList<QKeySequence> keys{QKeySequence(QString::fromStdString(item->shortcut()))};
                // Exit also on the desktop's usual Ctrl+Q.
                if (item == &game().mnuExit) keys << QKeySequence(QStringLiteral("Ctrl+Q"));
                action->setShortcuts(keys);
                // Its shortcut works while the menu bar is hidden (full
                // screen): the window holds it too.
                addAction(action);
            }
            connect(action, &QAction::triggered, this, [this, item] {
                const PlayerInput in{PlayerInput::Kind::Menu, 0, item->name()};
                callGame([item] { item->choose(); }, &in);
            });
        }
        action->setObjectName(name);
        actions_.emplace_back(item, action);
    }
    menuVersion_ = game().scene.menuVersion() - 1;  // force the first sync
    syncMenus();
}

// The window's own items (shell/menus.h): the View menu between the game's
// Options and Information menus, and Open Replay after the game's File items.
void GameWindow::buildFaceMenus() {
    auto* view = new QMenu(QString::fromUtf8(shell::kViewCaption), this);
    view->setObjectName(QString::fromUtf8(shell::kViewMenu));
    view->menuAction()->setObjectName(QString::fromUtf8(shell::kViewMenu));
    QMenu* before = menuBar()->findChild<QMenu*>(QString::fromUtf8(shell::kViewMenuBefore));
    menuBar()->insertMenu(before ? before->menuAction() : nullptr, view);
    for (const shell::MenuCommand& item : shell::FaceMenuItems()) {
        if (!(item.faces & shell::kDesktop)) continue;
        QMenu* menu = findChild<QMenu*>(QString::fromUtf8(item.menu));
        if (!menu) continue;
        if (item.separatorBefore && !menu->isEmpty()) menu->addSeparator();
        QAction* action = menu->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QString::fromUtf8(item.name));
        QList<QKeySequence> keys;
        for (const shell::Shortcut& s : item.shortcuts)
            if (s.keys && (s.faces & shell::kDesktop)) keys << QKeySequence(QString::fromUtf8(s.keys));
        action->setShortcuts(keys);
        if (item.setting) {
            action->setCheckable(true);
            action->setChecked(settings_->flag(item.setting));
            connect(action, &QAction::toggled, this, [this, &item](bool on) { runCommand(item, on); });
        } else {
            connect(action, &QAction::triggered, this, [this, &item] { runCommand(item, false); });
        }
        // Its shortcuts work while the menu bar is hidden (full screen).
        addAction(action);
    }
}

void GameWindow::runCommand(const shell::MenuCommand& item, bool checked) {
    using shell::Command;
    if (item.setting) settings_->setFlag(item.setting, checked);
    switch (item.command) {
        case Command::Sound:
            audio_->setMuted(!checked);
            break;
        case Command::SmoothWalking:
        case Command::PauseWhenAway:
            session_->applySettings(settings_->values());
            break;
        case Command::WholeZoomOnly:
            zoom_->setWholeZoomOnly(checked);
            break;
        case Command::Controls:
            openControls();
            break;
        case Command::ZoomIn:
            zoom_->zoomBy(1);
            break;
        case Command::ZoomOut:
            zoom_->zoomBy(-1);
            break;
        case Command::ActualSize:
            zoom_->setZoom(1);
            break;
        case Command::FullScreen:
            zoom_->setFullScreen(checked);
            break;
        case Command::OpenReplay:
            openReplay();
            break;
        case Command::TouchControls:
            break;  // the page's own item
        case Command::Continue:
            if (const auto message = extras_->extras().continueGame()) MsgBox("Continue", *message);
            afterEntry();
            armTimer();
            break;
        case Command::Rewind:
        case Command::LevelTimer:
        case Command::Ghost:
            extras_->extras().applySettings(settings_->values());
            afterEntry();
            break;
        case Command::BestScores:
            MsgBox("Best Scores", extras_->bestScoresText());
            break;
    }
}

void GameWindow::syncMenus() {
    if (game().scene.menuVersion() == menuVersion_) return;
    menuVersion_ = game().scene.menuVersion();
    for (auto& [item, action] : actions_) action->setEnabled(item->Enabled());
    if (keepProgress_) settings_->addLevelsReached(session_->levelsOffered());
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

void GameWindow::openControls() {
    ControlsDialog dialog(session_->bindings(), this);
    if (dialog.exec() == QDialog::Accepted) setKeys(dialog.keys());
    if (isVisible() && !quit_) activateWindow();
}

void GameWindow::setKeys(const shell::KeyTable& keys) {
    const auto actions = shell::Actions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        std::vector<std::string> names;
        for (const std::string& k : keys[i])
            if (!k.empty()) names.push_back(k);
        settings_->setKeys(shell::KeysSetting(actions[i].name), std::move(names));
    }
    session_->applySettings(settings_->values());
    view_->setTitleLine(&game().pictitle, shell::KeyLine(session_->bindings()));
}

// ---- The player away: a menu open, another program ---------------------------

// The clock stops where the menu found it: the ticks due up to the opening
// are played first, and none is owed for the time the menu was open.
void GameWindow::menuOpened(bool open) {
    if (quit_) return;
    session_->setMenuOpen(open);
    afterEntry();
    armTimer();
}

// Keys held when the keyboard went elsewhere will not be seen coming up.
// During play the game pauses as the player's Esc would pause it.
void GameWindow::playerLeft() {
    session_->playerLeft();
    afterEntry();
    armTimer();
}

void GameWindow::keepProgress() {
    keepProgress_ = true;
    // The extras are kept beside the settings.
    const std::string settingsFile = settings_->file().toStdString();
    if (!settingsFile.empty()) extras_->keepIn(files::FolderOf(settingsFile));
    extras_->extras().offerLevels(settings_->levelsReached());
    afterEntry();
    armTimer();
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

// What the player's extras say (a text that could not be kept or read): one
// line on standard error and a box, also as the window closes, so that a
// game left and not kept is never left unsaid.
void GameWindow::tellPlayer(const std::string& text) {
    std::cerr << "brisko: " << text << "\n";
    const QString title = QApplication::applicationName(), body = QString::fromStdString(text);
    if (messageBoxHook_) {
        messageBoxHook_(title, body);
        return;
    }
    if (!isVisible()) return;
    view_->updateDirty();
    QMessageBox box(QMessageBox::NoIcon, title, body, QMessageBox::Ok, this);
    box.exec();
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
    const shell::Size area = shell::DrawingArea(widthTwips, heightTwips);
    if (QSize(area.w, area.h) == view_->sceneSize()) return;
    view_->setSceneSize(QSize(area.w, area.h));
    // The window follows at the player's zoom.
    if (zoom_) zoom_->setZoom(view_->zoom(), false);
}

void GameWindow::closeEvent(QCloseEvent* event) {
    // A game under way is kept for the next start.
    extras_->extras().leaving();
    // Closing the window ends the program: no game event after this one.
    quit_ = true;
    session_->close();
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
    // Esc right after Alt alone closes what Alt opened (the menu bar), and
    // does not reach the game.
    const bool afterAlt = altOpened_;
    altOpened_ = false;
    altAlone_ = event->key() == Qt::Key_Alt;
    if (afterAlt && event->key() == Qt::Key_Escape &&
        (menuBar()->activeAction() || (zoom_->fullScreen() && menuBar()->isVisible()))) {
        if (zoom_->fullScreen()) menuBar()->hide();
        return;
    }
    // A key held with Ctrl, Alt or Meta is a command of the window (a menu
    // shortcut), never a character for the game.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const auto code = KeyToChar(event->key(), event->modifiers(), event->text(), session_->bindings(),
                                session_->nextShown(), command);
    if (code) pressKey(event->key(), *code, event->isAutoRepeat());
}

void GameWindow::pressKey(int id, std::int16_t code, bool autoRepeat) {
    if (audio_) audio_->playerArrived();
    if (session_->pressKey(id, code, autoRepeat)) afterEntry();
    armTimer();
}

void GameWindow::padKey(const shell::PadMap::Key& key) {
    if (!key.down) {
        session_->releaseKey(key.key, false);
        return;
    }
    // The pad plays where the keyboard would: not while a menu, a message
    // box or another program has the keyboard.
    if (quit_ || QApplication::focusWidget() != view_) return;
    pressKey(key.key, key.code, false);
}

void GameWindow::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    if (event->key() == Qt::Key_Alt && !event->isAutoRepeat()) altOpened_ = altAlone_;
    altAlone_ = false;
    session_->releaseKey(event->key(), event->isAutoRepeat());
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
    SceneObject* button = view_->buttonAt(pixel);
    view_->setPressed(button);
    if (session_->mouseDown(button)) afterEntry();
    armTimer();
    return true;
}

bool GameWindow::mouseRelease(QPoint pixel) {
    view_->setPressed(nullptr);
    if (quit_) return true;
    if (audio_ && session_->pressed()) audio_->playerArrived();
    if (session_->mouseUp(view_->buttonAt(pixel))) afterEntry();
    armTimer();
    return true;
}

}  // namespace brisko::desktop
