// The drawing area of the game window: paints the scene back to front at 15
// twips to a pixel and repaints only what the scene reports as changed. What
// lies where, what hides what and what a click lands on are the view's
// answers (shell/view.h); this widget loads the pictures and paints.
//
// Size: the view takes any size and draws the scene by the fit rule
// (shell::FitScene): the largest scale at which it fits, centred, the rest
// black. At a whole zoom every picture pixel is an exact block (no
// smoothing: each picture is scaled once per zoom and kept) and the text is
// drawn by its font at the larger size; between whole zooms the scene is drawn
// at the next whole zoom up and that picture scaled down smoothly. Whole
// zooms only, the scale is always whole. The view would like the scene's size
// at the player's zoom (its size hint). Covering the window (full screen),
// the fit is made in the whole window, so a menu bar shown over the top
// changes nothing of the scale or the place.
// Pixels of the scene (objectAt, the scene size) are before the zoom.
#pragma once

#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "desktop/textpictures.h"
#include "shell/view.h"

namespace brisko::desktop {

inline constexpr int kTwipsPerPixel = shell::kTwipsPerPixel;

// The pixel rectangle of a rectangle in twips (shell::PixelRectOf), as Qt's.
std::optional<QRect> PixelRect(const forms::Rect& twips);
inline QRect ToQRect(const shell::PixelRect& r) { return QRect(r.x, r.y, r.w, r.h); }
inline shell::PixelRect FromQRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// Where the painter finds a picture by the file name a scene object carries.
// A null image means the picture is missing; the object is then not drawn.
using PictureSource = std::function<QImage(const QString& name)>;

// The pictures built into the program (":/assets/<name>").
QImage BuiltInPicture(const QString& name);

class SceneView : public QWidget {
    Q_OBJECT

  public:
    explicit SceneView(forms::Scene& scene, QWidget* parent = nullptr);

    // The window's own picture, drawn once at the top-left corner behind
    // every object.
    void setBackgroundPicture(const std::string& name);
    // Replaces where pictures come from and forgets every loaded picture.
    void setPictureSource(PictureSource source);

    // Schedules a repaint of the rectangles the scene reports as changed
    // since the last call, each grown by one pixel. Nothing when nothing
    // visible changed. Says whether anything was scheduled.
    bool updateDirty();
    // What the last updateDirty scheduled, in pixels of the view.
    const QRegion& lastDamage() const { return lastDamage_; }

    // Whether something opaque hides the whole drawing area (the title card,
    // a story picture): then nothing behind it can be seen to change.
    bool fullyCovered();

    // Starts decoding, on another core, the large pictures the first paint
    // will show (the title card), while the window builds its menus and
    // fonts; the paint then finds them ready.
    void prefetchShownPictures();

    // The keys in use, drawn in a line over `titleCard` while it shows
    // (shell::TitleLineOver); an empty text draws nothing.
    void setTitleLine(const forms::SceneObject* titleCard, const std::string& text);
    const std::string& titleLineText() const { return titleText_; }

    // The button held down under the mouse, drawn pressed; or none.
    void setPressed(const forms::SceneObject* button);

    // The front-most visible object at a pixel of the drawing area that
    // satisfies `accept`, or none; the shown button there (NEXT), or none.
    forms::SceneObject* objectAt(QPoint pixel, const std::function<bool(const forms::SceneObject&)>& accept) const;
    forms::SceneObject* buttonAt(QPoint pixel) const { return view_.buttonAt(pixel.x(), pixel.y()); }

    // The drawing area's size in pixels of the scene.
    void setSceneSize(QSize size);
    QSize sceneSize() const { return sceneSize_; }
    // The player's whole zoom (1 and up): the size the view would like, the
    // scene times the zoom. Setting it resizes the view to that.
    void setZoom(int zoom);
    int zoom() const { return zoom_; }
    QSize sizeHint() const override { return sceneSize_ * zoom_; }
    // Whole zooms only (View > Whole Zoom Only).
    void setWholeZoomOnly(bool on);
    bool wholeZoomOnly() const { return wholeOnly_; }
    // Covering the window (full screen): the fit is made in the whole window.
    void setFilling(bool on);
    bool filling() const { return filling_; }
    // How the scene is drawn now: its scale, the whole zoom it is drawn at
    // and where it lies in the view.
    shell::Fit fit() const;
    double scale() const { return fit().scale; }
    QPoint origin() const;
    // The scene's pixel under a pixel of the view, and back (the view's
    // pixels a rectangle of the scene touches).
    QPoint toScene(QPoint viewPixel) const;
    QRect toView(const QRect& scenePixels) const;

    // What the window draws over the scene, after its objects, in pixels of
    // the scene (`area`: the part being painted): the window's own lines and
    // the ghost.
    using Overlay = std::function<void(QPainter& p, const QRect& area)>;
    void setOverlay(Overlay overlay) { overlay_ = std::move(overlay); }
    // Draws the picture `name` at `r` (pixels of the scene), `opacity` of it.
    void paintPicture(QPainter& p, const std::string& name, const QRect& r, qreal opacity);
    // Paints a part of the scene again (pixels of the scene).
    void updateScene(const QRect& scenePixels) { update(toView(scenePixels.adjusted(-1, -1, 1, 1))); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // What the view needs to know of a picture: loads it as far as it shows.
    std::optional<shell::PictureInfo> pictureInfo(const std::string& name, const shell::PixelRect& shownAt);
    // Forgets the large pictures no visible object shows; they are loaded
    // again when needed.
    void dropUnusedPictures();
    // A picture as loaded: all of it, or for a large built-in picture only
    // the part of it that can show (`at`: where that part begins).
    struct Loaded {
        QPixmap pixmap;  // null when the picture is missing
        QPoint at;
        QSize size;  // of the whole picture
        // The pixmap scaled to the zoom it was last drawn at (each pixel
        // an exact block), made once per zoom.
        mutable QPixmap scaled;
        mutable int scaledBy = 0;
    };
    // The picture `name`; `shownAt`, where an object shows it, lets a large
    // built-in picture be loaded only as far as it reaches into the drawing
    // area from there.
    const Loaded* picture(const std::string& name, const QRect& shownAt);
    // Paints `area` of the scene, in pixels of the scene, on a painter
    // scaled by a whole zoom.
    void paintScene(QPainter& p, const QRect& area);
    // Draws part `from` of a picture at `to` (pixels of the scene): at a
    // whole zoom above 1, from the picture scaled once to that zoom.
    void drawPicture(QPainter& p, QPoint to, const Loaded& pic, const QRect& from);
    void paintObject(QPainter& p, const forms::SceneObject& o, const QRect& r);
    void paintTitleLine(QPainter& p);
    void paintSprite(QPainter& p, const forms::SceneObject& o, const QRect& r);
    void paintLabel(QPainter& p, const forms::SceneObject& o, const QRect& r);
    void paintTextBox(QPainter& p, const forms::SceneObject& o, const QRect& r);
    void paintButton(QPainter& p, const forms::SceneObject& o, const QRect& r);
    // The part of a picture shown at `shownAt` that lies inside the object
    // and inside the drawing area.
    QRect reachOf(const QRect& shownAt) const {
        return QRect(QPoint(0, 0), shownAt.size()) & sceneRect().translated(-shownAt.topLeft());
    }
    QRect sceneRect() const { return QRect(QPoint(0, 0), sceneSize_); }
    // Occluders of the scene, front to back: shapes, sprites, picture panels.
    std::vector<const forms::SceneObject*> occludersFrontToBack() const;

    forms::Scene& scene_;
    shell::View view_;
    std::string background_;
    PictureSource source_;
    bool builtIn_ = true;  // source_ is BuiltInPicture
    std::map<std::string, Loaded> pictures_;
    // Pictures being decoded ahead of their first paint.
    struct Prefetch {
        QSize size;  // of the whole picture
        QRect part;  // what is being decoded
        std::future<QImage> image;
    };
    std::map<std::string, Prefetch> prefetched_;
    const forms::SceneObject* pressed_ = nullptr;
    Overlay overlay_;
    const forms::SceneObject* titleCard_ = nullptr;
    std::string titleText_;
    QSize sceneSize_{1, 1};
    int zoom_ = 1;
    bool wholeOnly_ = false;
    bool filling_ = false;
    // Between whole zooms: the scene drawn at the next whole zoom up, kept
    // between paints; only the damaged part is drawn again.
    QPixmap buffer_;
    QRegion lastDamage_;
    TextPictures text_;
};

}  // namespace brisko::desktop
