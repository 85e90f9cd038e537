// Zoom and full screen of the game window: the View menu's Zoom In, Zoom
// Out, Actual Size, Whole Zoom Only and Full Screen. The window is the
// player's to resize or maximise; the drawing area draws the scene by the fit
// rule in whatever room it has (desktop/sceneview.h). The zoom commands set
// the window to a whole zoom, from 1 to the largest at which the window, its
// menu bar and frame included, fits the screen's available area; they are
// greyed at their ends, and the View menu reads out the scale in use. Full
// screen is the window manager's full-screen state; the scene then fits the
// whole screen and the menu bar steps aside (Alt alone, F10 or the top edge
// bring it back over the scene, which keeps its scale).
#pragma once

#include <QObject>
#include <QRect>

class QAction;
class QMainWindow;

namespace brisko::desktop {

class SceneView;
class Settings;

class Zoom : public QObject {
  public:
    Zoom(QMainWindow& window, SceneView& view, Settings& settings);

    // The player's zoom, or on the first run the largest whole zoom at
    // which the window fits the screen's available area.
    int initialZoom() const;
    // The largest whole zoom at which the window, its menu bar and frame
    // included, fits the screen's available area (1 at least).
    int largestZoom() const;
    // The window set to a whole zoom from 1 to the largest, kept in the
    // settings; a maximised window comes back to its normal state for it.
    // Nothing in full screen. `remember`: kept in the settings (not the
    // first run's own choice).
    void setZoom(int zoom, bool remember = true);
    // The next whole zoom up or down from the scale in use.
    void zoomBy(int steps);

    void setFullScreen(bool on);
    bool fullScreen() const;
    void setWholeZoomOnly(bool on);

    // Greys Zoom In and Zoom Out at their ends and reads out the scale in
    // use (the View menu's items, found by name).
    void updateActions();

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The room the window takes beside the drawing area: its menu bar and,
    // once shown, its frame (estimated before).
    QSize extra(int width) const;
    // The menu bar's height over a window `width` wide (it may take two
    // lines on a narrow window).
    int menuHeight(int width) const;

    QMainWindow& window_;
    SceneView& view_;
    Settings& settings_;
    QAction* readout_ = nullptr;
    QRect normal_;          // the window's place before full screen
    bool wasMaximised_ = false;
};

}  // namespace brisko::desktop
