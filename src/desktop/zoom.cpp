#include "desktop/zoom.h"

#include <QAction>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "desktop/sceneview.h"
#include "desktop/settings.h"
#include "shell/view.h"

namespace brisko::desktop {

namespace {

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

Zoom::Zoom(QMainWindow& window, SceneView& view, Settings& settings)
    : QObject(&window), window_(window), view_(view), settings_(settings) {
    // In full screen F10 brings the hidden menu bar back, and hides it
    // again; its commands keep working while it is hidden.
    auto* bar = new QAction(&window);
    bar->setShortcut(QKeySequence(QStringLiteral("F10")));
    connect(bar, &QAction::triggered, this, [this] {
        if (fullScreen()) window_.menuBar()->setVisible(!window_.menuBar()->isVisible());
    });
    window.addAction(bar);
    new MenuBarReveal(window.menuBar(), &view);
}

int Zoom::initialZoom() const {
    return settings_.zoom() > 0 ? std::min(settings_.zoom(), largestZoom()) : zoomThatFits(0.9);
}

int Zoom::zoomThatFits(double share) const {
    const QScreen* s = window_.screen();
    if (!s) return 1;
    const QSize avail = s->availableGeometry().size();
    // The menu bar and the frame take the same room at every zoom.
    const int extraH = std::max(window_.menuBar()->sizeHint().height(), 0) + 40;
    const int extraW = 20;
    const int w = static_cast<int>(std::floor(avail.width() * share)) - extraW;
    const int h = static_cast<int>(std::floor(avail.height() * share)) - extraH;
    const QSize scene = view_.sceneSize();
    return shell::WholeZoomThatFits({w, h}, {scene.width(), scene.height()});
}

// A 1080-line screen takes the game at 2x, its menu bar reaching below.
int Zoom::largestZoom() const {
    const QScreen* s = window_.screen();
    if (!s) return 1;
    const QSize full = s->geometry().size();
    const QSize scene = view_.sceneSize();
    return shell::WholeZoomThatFits({full.width(), full.height()}, {scene.width(), scene.height()});
}

void Zoom::setZoom(int zoom) {
    zoom = std::clamp(zoom, 1, largestZoom());
    if (fullScreen() || zoom == view_.zoom()) return;
    view_.setZoom(zoom);
    settings_.setZoom(zoom);
}

void Zoom::zoomBy(int steps) { setZoom(view_.zoom() + steps); }

bool Zoom::fullScreen() const { return view_.filling(); }

void Zoom::setFullScreen(bool on) {
    if (on == fullScreen()) return;
    if (QAction* full = window_.findChild<QAction*>(QStringLiteral("mnuFullScreen")); full && full->isChecked() != on)
        full->setChecked(on);
    if (on) {
        // The fixed size of the window gives way to the screen's.
        window_.layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        window_.setMinimumSize(0, 0);
        window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window_.menuBar()->hide();
        view_.setFilling(true);
        view_.setMouseTracking(true);  // for the top edge
        window_.showFullScreen();
        // Where no window manager takes the window to full screen, it goes
        // there itself.
        if (const QScreen* s = window_.screen()) window_.setGeometry(s->geometry());
    } else {
        view_.setFilling(false);
        view_.setMouseTracking(false);
        window_.menuBar()->show();
        window_.showNormal();
        window_.layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
    settings_.setFullScreen(on);
    view_.setFocus();
}

}  // namespace brisko::desktop
