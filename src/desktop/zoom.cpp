// Zoom and full screen: the View menu's Zoom In, Zoom Out, Actual Size and
// Full Screen. The drawing area is drawn at a whole zoom (desktop/
// sceneview.h); the window keeps a fixed size at each zoom.
#include <QAction>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <cmath>

#include "desktop/gamewindow.h"

namespace brisko::desktop {

namespace {

QAction* Command(QMenu* menu, const QString& caption, const char* name, const QList<QKeySequence>& keys) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcuts(keys);
    return a;
}

// In full screen the menu bar comes back when the player presses and lets go
// of Alt alone, or touches the top edge with the pointer; it steps aside
// again when a menu command has run or the pointer goes down into the scene.
class MenuBarReveal : public QObject {
  public:
    MenuBarReveal(QMenuBar* bar, SceneView* view) : QObject(view), bar_(bar), view_(view) {
        view->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (!view_->filling()) return false;
        switch (e->type()) {
            case QEvent::KeyPress:
                altAlone_ = static_cast<QKeyEvent*>(e)->key() == Qt::Key_Alt;
                break;
            case QEvent::KeyRelease:
                if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Alt && altAlone_) bar_->setVisible(!bar_->isVisible());
                altAlone_ = false;
                break;
            case QEvent::MouseMove: {
                const int y = static_cast<QMouseEvent*>(e)->position().toPoint().y();
                if (y <= 0 && !bar_->isVisible())
                    bar_->show();
                else if (y > 40 && bar_->isVisible() && !bar_->activeAction())
                    bar_->hide();
                break;
            }
            default:
                break;
        }
        return false;
    }

  private:
    QMenuBar* bar_;
    SceneView* view_;
    bool altAlone_ = false;
};

}  // namespace

void GameWindow::addZoomCommands(QMenu* view) {
    view->addSeparator();
    QAction* in = Command(view, QStringLiteral("Zoom &In"), "mnuZoomIn",
                          {QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))});
    QAction* out = Command(view, QStringLiteral("Zoom &Out"), "mnuZoomOut", {QKeySequence(QStringLiteral("Ctrl+-"))});
    QAction* actual =
        Command(view, QStringLiteral("&Actual Size"), "mnuActualSize", {QKeySequence(QStringLiteral("Ctrl+0"))});
    QAction* full = Command(view, QStringLiteral("&Full Screen"), "mnuFullScreen",
                            {QKeySequence(QStringLiteral("F11")), QKeySequence(QStringLiteral("Alt+Return")),
                             QKeySequence(QStringLiteral("Alt+Enter"))});
    full->setCheckable(true);
    connect(in, &QAction::triggered, this, [this] { setZoom(zoom() + 1); });
    connect(out, &QAction::triggered, this, [this] { setZoom(zoom() - 1); });
    connect(actual, &QAction::triggered, this, [this] { setZoom(1); });
    connect(full, &QAction::toggled, this, [this](bool on) { setFullScreen(on); });
    // In full screen the menu bar steps aside; F10 brings it back, and
    // hides it again (so do Alt alone and the top edge). Its commands keep
    // working while it is hidden.
    auto* bar = new QAction(this);
    bar->setShortcut(QKeySequence(QStringLiteral("F10")));
    connect(bar, &QAction::triggered, this, [this] {
        if (isFullScreenView()) menuBar()->setVisible(!menuBar()->isVisible());
    });
    addActions({in, out, actual, full, bar});
    new MenuBarReveal(menuBar(), view_);
}

int GameWindow::initialZoom() const {
    return settings_->zoom() > 0 ? std::min(settings_->zoom(), largestZoom()) : zoomThatFits(0.9);
}

// The largest zoom at which the window, its menu bar and frame included,
// fits in `share` of the screen's available area.
int GameWindow::zoomThatFits(double share) const {
    const QScreen* s = screen();
    if (!s) return 1;
    const QSize avail = s->availableGeometry().size();
    const QSize scene = view_->sceneSize();
    // The menu bar and the frame take the same room at every zoom.
    const int extraH = std::max(menuBar()->sizeHint().height(), 0) + 40;
    const int extraW = 20;
    const double zw = (avail.width() * share - extraW) / scene.width();
    const double zh = (avail.height() * share - extraH) / scene.height();
    return std::clamp(static_cast<int>(std::floor(std::min(zw, zh))), 1, Settings::kLargestZoom);
}

// The player may go as far as the drawing area alone fits the screen: a
// 1080-line screen takes the game at 2x, its menu bar reaching below.
int GameWindow::largestZoom() const {
    const QScreen* s = screen();
    if (!s) return 1;
    const QSize full = s->geometry().size();
    const QSize scene = view_->sceneSize();
    const int z = std::min(full.width() / scene.width(), full.height() / scene.height());
    return std::clamp(z, 1, Settings::kLargestZoom);
}

void GameWindow::setZoom(int zoom) {
    zoom = std::clamp(zoom, 1, largestZoom());
    if (isFullScreenView()) return;  // full screen takes the largest that fits
    if (zoom == view_->zoom()) return;
    view_->setZoom(zoom);
    settings_->setZoom(zoom);
}

void GameWindow::setFullScreen(bool on) {
    if (on == isFullScreenView()) return;
    if (QAction* full = findChild<QAction*>(QStringLiteral("mnuFullScreen")); full && full->isChecked() != on)
        full->setChecked(on);
    if (on) {
        // The fixed size of the window gives way to the screen's.
        layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        menuBar()->hide();
        view_->setFilling(true);
        view_->setMouseTracking(true);  // for the top edge
        showFullScreen();
        // Where no window manager takes the window to full screen, it goes
        // there itself.
        if (const QScreen* s = screen()) setGeometry(s->geometry());
    } else {
        view_->setFilling(false);
        view_->setMouseTracking(false);
        menuBar()->show();
        showNormal();
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
    settings_->setFullScreen(on);
    view_->setFocus();
}

}  // namespace brisko::desktop
