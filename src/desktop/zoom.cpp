#include "desktop/zoom.h"

#include <QAction>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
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

// The frame a window manager puts around a window, before the window has
// one to measure: a title bar and thin borders.
constexpr int kFrameWidth = 10, kFrameHeight = 40;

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
    view.setWholeZoomOnly(settings.flag("wholeZoomOnly"));
    // The ends of the zoom follow the window's size.
    view.installEventFilter(this);
}

bool Zoom::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_ && event->type() == QEvent::Resize) updateActions();
    return false;
}

int Zoom::initialZoom() const { return settings_.zoom() > 0 ? std::min(settings_.zoom(), largestZoom()) : largestZoom(); }

int Zoom::menuHeight(int width) const {
    const QMenuBar* bar = window_.menuBar();
    const int h = bar->heightForWidth(width);
    return h > 0 ? h : bar->sizeHint().height();
}

QSize Zoom::extra(int width) const {
    const int menu = menuHeight(width);
    QSize frame(kFrameWidth, kFrameHeight);
    if (window_.isVisible()) frame = window_.frameGeometry().size() - window_.geometry().size();
    return QSize(frame.width(), frame.height() + std::max(menu, 0));
}

int Zoom::largestZoom() const {
    const QScreen* s = window_.screen();
    if (!s) return 1;
    const QSize avail = s->availableGeometry().size();
    const QSize scene = view_.sceneSize();
    int zoom = 1;
    while (zoom < shell::kLargestZoom) {
        const QSize next = scene * (zoom + 1);
        const QSize room = next + extra(next.width());
        if (room.width() > avail.width() || room.height() > avail.height()) break;
        ++zoom;
    }
    return zoom;
}

void Zoom::setZoom(int zoom, bool remember) {
    if (fullScreen()) return;
    zoom = std::clamp(zoom, 1, largestZoom());
    if (window_.isMaximized()) window_.showNormal();
    view_.setZoom(zoom);
    // The window's own area: the drawing area and the menu bar above it.
    const QSize size = view_.sizeHint();
    window_.resize(size.width(), size.height() + (window_.menuBar()->isHidden() ? 0 : menuHeight(size.width())));
    if (remember) settings_.setZoom(zoom);
    updateActions();
}

void Zoom::zoomBy(int steps) {
    const double scale = view_.scale();
    const int from = steps > 0 ? static_cast<int>(std::floor(scale + 1e-9)) : static_cast<int>(std::ceil(scale - 1e-9));
    setZoom(std::max(from + steps, 1));
}

void Zoom::setWholeZoomOnly(bool on) {
    view_.setWholeZoomOnly(on);
    updateActions();
}

bool Zoom::fullScreen() const { return view_.filling(); }

void Zoom::setFullScreen(bool on) {
    if (on == fullScreen()) return;
    if (QAction* full = window_.findChild<QAction*>(QStringLiteral("mnuFullScreen")); full && full->isChecked() != on)
        full->setChecked(on);
    if (on) {
        normal_ = window_.geometry();
        wasMaximised_ = window_.isMaximized();
        window_.menuBar()->hide();
        view_.setFilling(true);
        view_.setMouseTracking(true);  // for the top edge
        window_.showFullScreen();
        // Where no window manager takes the window to full screen, it goes
        // there itself.
        QTimer::singleShot(250, this, [this] {
            const QScreen* s = window_.screen();
            if (fullScreen() && s && window_.geometry() != s->geometry()) window_.setGeometry(s->geometry());
        });
    } else {
        view_.setFilling(false);
        view_.setMouseTracking(false);
        window_.menuBar()->show();
        if (wasMaximised_) {
            window_.showMaximized();
        } else {
            window_.showNormal();
            if (normal_.isValid()) window_.setGeometry(normal_);
        }
    }
    settings_.setFullScreen(on);
    view_.setFocus();
    updateActions();
}

void Zoom::updateActions() {
    const auto find = [this](const char* name) { return window_.findChild<QAction*>(QString::fromUtf8(name)); };
    QAction* in = find("mnuZoomIn");
    QAction* out = find("mnuZoomOut");
    QAction* actual = find("mnuActualSize");
    const double scale = view_.scale();
    const bool whole = std::abs(scale - std::round(scale)) < 1e-9;
    if (in) in->setEnabled(!fullScreen() && std::floor(scale + 1e-9) < largestZoom());
    if (out) out->setEnabled(!fullScreen() && scale > 1 + 1e-9);
    if (actual) actual->setEnabled(!fullScreen());
    if (!readout_ && actual) {
        // Under Actual Size, the scale in use, for reading only.
        auto* menu = qobject_cast<QMenu*>(actual->parent());
        if (!menu) menu = window_.findChild<QMenu*>(QStringLiteral("mnuView"));
        if (menu) {
            const QList<QAction*> all = menu->actions();
            const qsizetype at = all.indexOf(actual);
            readout_ = new QAction(menu);
            readout_->setObjectName(QStringLiteral("zoomInUse"));
            readout_->setEnabled(false);
            menu->insertAction(at >= 0 && at + 1 < all.size() ? all[at + 1] : nullptr, readout_);
        }
    }
    if (readout_)
        readout_->setText(whole ? tr("Zoom in use: %1\u00d7").arg(std::lround(scale))
                                : tr("Zoom in use: %1\u00d7 (fitted)").arg(scale, 0, 'f', 2));
}

}  // namespace brisko::desktop
