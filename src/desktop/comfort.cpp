// The comforts the window adds around the game, none of which changes a rule
// of play: smooth walking (desktop/heldkeys.h), the gamepad
// (desktop/gamepad.h), time standing still while a
// menu is open, the pause when the player leaves for another program
// (desktop/away.h), and the levels reached kept between runs. Each talks to
// the game only through ordinary inputs: typed characters, the clock, menu
// items' enabled states at start-up.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <set>

#include "desktop/away.h"
#include "desktop/gamewindow.h"
#include "desktop/recorder.h"
#include "game/codes.h"

namespace brisko::desktop {

void GameWindow::addComforts(QMenu* view) {
    held_.setEnabled(settings_->smoothWalking());
    clock_.setBeforeTick(
        &game_->tmrmove, [this] { return held_.holding(); },
        [this] {
            if (const auto code = held_.beforeMoveTick()) typeKey(*code);
        });

    view->addSeparator();
    QAction* smooth = view->addAction(QStringLiteral("Smooth &Walking"));
    smooth->setObjectName(QStringLiteral("mnuSmoothWalking"));
    smooth->setCheckable(true);
    smooth->setChecked(settings_->smoothWalking());
    connect(smooth, &QAction::toggled, this, [this](bool on) {
        settings_->setSmoothWalking(on);
        held_.setEnabled(on);
    });
    QAction* away = view->addAction(QStringLiteral("&Pause When Away"));
    away->setObjectName(QStringLiteral("mnuPauseWhenAway"));
    away->setCheckable(true);
    away->setChecked(settings_->pauseWhenAway());
    connect(away, &QAction::toggled, this, [this](bool on) { settings_->setPauseWhenAway(on); });

    addZoomCommands(view);

    // A key let go while the keyboard was elsewhere (a menu, a message box,
    // another program) is never seen coming up: keys held count as let go
    // whenever the drawing area loses the keyboard.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != view_) held_.releaseAll();
    });

    // A pad's keys go where the keyboard's go.
    gamepad_ = new Gamepad(this);
    gamepad_->setSink([this](const PadMap::Key& k) { padKey(k); });
    gamepad_->setNextShown([this] { return nextShown(); });

    auto* watch = new AwayWatch(this, menuBar());
    connect(watch, &AwayWatch::menuOpenChanged, this, &GameWindow::menuOpened);
    connect(watch, &AwayWatch::left, this, &GameWindow::playerLeft);
}

void GameWindow::typeKey(std::int16_t code) {
    const forms::KeyRoute route = game_->scene.routeKey(code);
    if (!route) return;
    // A key like any other, in the recorded game too.
    if (recorder_)
        recorder_->input(PlayerInput{
            PlayerInput::Kind::Key, code, {}, route.target(), route.action() == forms::KeyRoute::Action::Press});
    route();
}

// The clock stops where the menu found it: the ticks due up to the opening
// are played first, and none is owed for the time the menu was open.
void GameWindow::menuOpened(bool open) {
    if (quit_) return;
    if (open) {
        held_.releaseAll();
        enter({}, nullptr);
    }
    clock_.setMenuOpen(open);
    armTimer();
}

// Keys held when the keyboard went elsewhere will not be seen coming up.
// During play the game pauses as the player's Esc would pause it.
void GameWindow::playerLeft() {
    held_.releaseAll();
    if (quit_ || !settings_->pauseWhenAway()) return;
    if (!game_->tmrmove.Enabled() || game_->lblPause.Visible) return;
    callGame([this] { typeKey(key::kEsc); });
}

void GameWindow::keepProgress() {
    keepProgress_ = true;
    // As if reached in this run: the menu allows them from level 1.
    callGame([this] {
        for (int n : settings_->levelsReached()) {
            if (n < game_->mnuLevel.first() || n > game_->mnuLevel.last() || game_->mnuLevel[n].Enabled()) continue;
            // The recorded game starts from the same menu.
            if (recorder_) recorder_->levelOffered(game_->mnuLevel[n].name());
            game_->mnuLevel[n].setEnabled(true);
        }
    });
}

void GameWindow::noteProgress() {
    if (!keepProgress_ || !settings_) return;
    std::set<int> reached;
    for (int n = game_->mnuLevel.first(); n <= game_->mnuLevel.last(); ++n)
        if (game_->mnuLevel[n].Enabled()) reached.insert(n);
    settings_->addLevelsReached(reached);
}

}  // namespace brisko::desktop
