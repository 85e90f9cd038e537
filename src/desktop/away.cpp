/*
 * Tracks whether the window's menus are open and whether the keyboard has left the window. An open
 * count rises on each menu's aboutToShow and falls on aboutToHide, with menuOpenChanged emitted
 * only at the first open and the last close. Menus are hooked at construction and, through the
 * event filter, when added later; focus changes emit left() on leaving the window's own windows.
 */
#include "desktop/away.h"

#include <QActionEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <QWindow>

namespace brisko::desktop {

AwayWatch::AwayWatch(QWidget* window, QMenuBar* bar) : QObject(window), window_(window) {
    for (QMenu* menu : bar->findChildren<QMenu*>()) watchMenu(menu);
    bar->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &AwayWatch::focusWindowChanged);
    withUs_ = ours(QGuiApplication::focusWindow());
}

void AwayWatch::watchMenu(QMenu* menu) {
    // The property hooks each menu once; a second hook would count an opening twice.
    if (menu->property("brisko_watched").toBool()) return;
    menu->setProperty("brisko_watched", true);
    connect(menu, &QMenu::aboutToShow, this, [this] {
        if (openMenus_++ == 0) emit menuOpenChanged(true);
    });
    connect(menu, &QMenu::aboutToHide, this, [this] {
        // A hide with no show before it leaves the count at zero.
        if (openMenus_ > 0 && --openMenus_ == 0) emit menuOpenChanged(false);
    });
    menu->installEventFilter(this);
}

// Menus added to the bar, or to a menu, after the watch began.
bool AwayWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ActionAdded) {
        if (QAction* a = static_cast<QActionEvent*>(event)->action(); a && a->menu()) watchMenu(a->menu());
    }
    return QObject::eventFilter(watched, event);
}

bool AwayWatch::ours(const QWindow* w) const {
    if (!w || !window_) return false;
    const QWindow* mine = window_->windowHandle();
    // A popup or dialog whose chain of transient parents reaches the game window counts as the
    // window's own.
    for (const QWindow* p = w; p; p = p->transientParent())
        if (p == mine) return true;
    return false;
}

void AwayWatch::focusWindowChanged(QWindow* w) {
    const bool now = ours(w);
    if (now == withUs_) return;
    withUs_ = now;
    // Coming back to the window emits nothing.
    if (!now) emit left();
}

}  // namespace brisko::desktop
