// Whether the player is away from the game: a menu of the window held open,
// or the keyboard gone to another program. The window's own menus, popups
// and message boxes are the game's, not another program's.
#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QMenuBar;
class QWidget;
class QWindow;

namespace brisko::desktop {

class AwayWatch : public QObject {
    Q_OBJECT

  public:
    // Watches `window` and every menu of `bar` (menus added later too).
    AwayWatch(QWidget* window, QMenuBar* bar);

    bool menuOpen() const { return openMenus_ > 0; }
    // Whether the keyboard is with the window or one of its own boxes.
    bool withUs() const { return withUs_; }

    // Whether `w` is the game window or a window that belongs to it.
    bool ours(const QWindow* w) const;

  signals:
    // The first menu opened, or the last one closed.
    void menuOpenChanged(bool open);
    // The keyboard went from the window to another program (or to nothing).
    void left();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void watchMenu(QMenu* menu);
    void focusWindowChanged(QWindow* w);

    QPointer<QWidget> window_;
    int openMenus_ = 0;
    bool withUs_ = false;
};

}  // namespace brisko::desktop
