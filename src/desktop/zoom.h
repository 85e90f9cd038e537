// Zoom and full screen of the game window: the View menu's Zoom In, Zoom
// Out, Actual Size and Full Screen. The drawing area is drawn at a whole zoom
// (desktop/sceneview.h); the window keeps a fixed size at each zoom. In full
// screen the scene takes the largest whole zoom that fits, centred on black,
// and the menu bar steps aside (Alt alone, F10 or the top edge bring it back).
#pragma once

#include <QObject>

class QMainWindow;

namespace brisko::desktop {

class SceneView;
class Settings;

class Zoom : public QObject {
  public:
    Zoom(QMainWindow& window, SceneView& view, Settings& settings);

    // The player's zoom, or on the first run the largest at which the
    // window fits in about 90% of the screen.
    int initialZoom() const;
    // The player may go as far as the drawing area alone fits the screen.
    int largestZoom() const;
    // A whole zoom from 1 to the largest; kept in the settings. Nothing in
    // full screen, which takes the largest that fits.
    void setZoom(int zoom);
    void zoomBy(int steps);

    void setFullScreen(bool on);
    bool fullScreen() const;

  private:
    // The largest zoom at which the window, its menu bar and frame included,
    // fits in `share` of the screen's available area.
    int zoomThatFits(double share) const;

    QMainWindow& window_;
    SceneView& view_;
    Settings& settings_;
};

}  // namespace brisko::desktop
