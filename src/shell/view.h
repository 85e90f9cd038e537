// The view: where the scene's objects fall in pixels, what hides what, what
// a click lands on, what must be painted again, and how large the scene is
// drawn. Every face paints from these answers; none works them out again.
//
// Pixels of the scene are 15 twips each. The drawing area is what the game's
// window size leaves once the caption, the menu bar and the border are taken
// off. A face draws the scene at a scale (its zoom); the pixels here are
// always before that scale.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/forms.h"

namespace brisko::shell {

inline constexpr int kTwipsPerPixel = 15;

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool contains(int px, int py) const { return px >= x && py >= y && px < right() && py < bottom(); }
    bool contains(const PixelRect& r) const;
    bool intersects(const PixelRect& r) const;
    PixelRect operator&(const PixelRect& r) const;  // the common part (empty if none)
    PixelRect grown(int by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }
};

struct Size {
    int w = 0, h = 0;
    bool operator==(const Size&) const = default;
};

// The pixel rectangle of a rectangle in twips: the left and top edges round
// down, the size rounds up. Nothing for a rectangle that cannot be drawn (an
// empty one, or a position that is not a number); far-off places are held
// to a million pixels.
std::optional<PixelRect> PixelRectOf(const forms::Rect& twips);

// The drawing area for the window size the game asks for, in pixels of the
// scene: 9000 x 8700 twips leave 593 x 540.
Size DrawingArea(float widthTwips, float heightTwips);

// ---- Text ------------------------------------------------------------------

// The face a game font is drawn in: the serif faces the game names come out
// in Liberation Serif, the one serif face every face has (the page ships it
// cut to the game's characters, named Brisko Serif as its licence asks of a
// changed font); the size in pixels of the scene (points are meant for 15
// twips, 1/96 inch, to the pixel).
struct Face {
    std::vector<std::string> families;  // first choice first
    int pixels = 11;
    bool bold = false;
    bool italic = false;
};
Face FaceOf(const forms::Font& font);

// Lines of `text` that fit `width` pixels as `measure` measures them, broken
// between words (a word wider than the width stands on a line of its own);
// newlines break too.
std::vector<std::string> WrapLines(const std::string& text, double width,
                                   const std::function<double(const std::string&)>& measure);

// A read-out's digits: a sunken field whose text sits with the band from its
// baseline up to the height of a capital in the middle, the baseline on a
// whole device pixel (`deviceScale` device pixels to a pixel of the scene).
struct TextBoxLayout {
    double left, top, width, height;  // the inner area the text is clipped to and aligned in
    double baseline;
};
inline constexpr int kTextBoxFrame = 2;  // the sunken frame's width in pixels
TextBoxLayout LayOutTextBox(const PixelRect& box, double capHeight, double deviceScale);

// ---- The scene, as a face sees it --------------------------------------------

// The picture of the game's window itself, behind every object.
inline constexpr const char* kBackgroundPicture = "frmBrisko.jpg";

// What a face knows of a picture: its size and whether it hides what lies
// behind it (no transparent pixel). Nothing while it is not loaded (it then
// hides nothing) or when it is missing. `shownAt` is where an object shows
// it, for a face that loads a large picture only as far as it can be seen.
struct PictureInfo {
    int w = 0, h = 0;
    bool opaque = false;
};
using PictureLookup = std::function<std::optional<PictureInfo>(const std::string& name, const PixelRect& shownAt)>;

class View {
  public:
    // `pictures` tells what a picture is like; the view asks only for
    // pictures of visible objects that may hide something.
    View(forms::Scene& scene, PictureLookup pictures);
    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Changes no one can see are not recorded from now on: those wholly
    // behind something opaque (the bunnies behind the title card).
    void watchScene();

    const std::vector<forms::SceneObject*>& backToFront() const { return backToFront_; }
    int indexOf(const forms::SceneObject* o) const;

    void setArea(Size area);
    Size area() const { return area_; }
    PixelRect areaRect() const { return {0, 0, area_.w, area_.h}; }

    // Where a visible object hides what lies behind it: all of a filled
    // shape, as much of a picture without transparency as the picture
    // reaches; nothing for any other object.
    std::optional<PixelRect> opaqueArea(const forms::SceneObject& o) const;
    // Whether an area is wholly hidden by something opaque drawn in front of
    // depth `z` (the drawing order: 0 is the front-most).
    bool hiddenInFront(const PixelRect& area, int z) const;
    // The front-most object that hides the whole drawing area, or none:
    // nothing behind it needs painting, nothing behind it can be seen to move.
    const forms::SceneObject* cover() const;
    bool fullyCovered() const { return cover() != nullptr; }

    // The front-most visible object at a pixel that satisfies `accept`.
    forms::SceneObject* objectAt(int x, int y, const std::function<bool(const forms::SceneObject&)>& accept) const;
    // The front-most shown button with something to do at a pixel: NEXT.
    forms::SceneObject* buttonAt(int x, int y) const;

    // The places to paint again since the last call: each changed place
    // grown by one pixel, inside the drawing area. Empty when nothing anyone
    // could see changed.
    std::vector<PixelRect> takeDamage();

    // The objects to paint for `area`, back to front: visible, touching the
    // area and not wholly hidden there by something opaque in front.
    std::vector<const forms::SceneObject*> toPaint(const PixelRect& area) const;

  private:
    bool covered(const forms::SceneObject& changed, const forms::Rect& place) const;

    forms::Scene& scene_;
    PictureLookup pictures_;
    // The scene asks the view what is hidden only while the view lives.
    std::shared_ptr<View*> alive_;
    std::vector<forms::SceneObject*> backToFront_;
    std::vector<const forms::SceneObject*> occluders_;  // shapes, sprites, panels: front to back
    Size area_{1, 1};
    mutable const forms::SceneObject* lastCover_ = nullptr;
};

// ---- The title card's key line -------------------------------------------------

// The keys in use (shell::KeyLine) in one line over the title card, where
// the picture leaves room for it above NEXT: every face draws it the same,
// centred in the box, in the first of the faces' serif families, bold, as
// large as fits the box's width from kLargest down to kSmallest pixels,
// light ink with a dark shadow one pixel down and right. Nothing while the
// title card is not shown.
struct TitleLine {
    PixelRect box;
    static constexpr int kLargest = 16, kSmallest = 12;
    static constexpr forms::Rgb kInk = 0xF4C542, kShadow = 0x3A2404;
};
std::optional<TitleLine> TitleLineOver(const forms::SceneObject& titleCard);
// The size the line is drawn at: the largest from kLargest down whose width,
// as `measure` gives it for a size, fits the box (kSmallest at least).
int TitleLinePixels(const TitleLine& line, const std::function<double(int pixels)>& measure);

// ---- Scale -------------------------------------------------------------------

// The largest zoom a face offers.
inline constexpr int kLargestZoom = 16;

// The largest whole zoom (1 to kLargestZoom) at which `scene` fits in
// `available`; 1 when even that does not fit.
int WholeZoomThatFits(Size available, Size scene);

// The share of the screen a window takes on its first run.
inline constexpr double kFirstWindowShare = 0.9;

// How a face draws the scene in the room it has: the largest scale at which
// the whole scene fits, centred, the rest black. Pixels stay sharp: the scene
// is drawn at the whole zoom `draw` (every picture pixel an exact block, the
// text at that size) and, where `scale` is not whole, that picture is scaled
// down smoothly to `scale`; no blur at whole zooms, no uneven pixel widths at
// others. With `wholeOnly` the scale is a whole zoom (never below 1), each
// picture pixel an exact block. All in the face's pixels (device pixels when
// the face knows them).
struct Fit {
    double scale = 1;  // the face's pixels to a pixel of the scene
    int draw = 1;      // the whole zoom the scene is drawn at before scaling
    PixelRect place;   // where the scene goes, in the face's pixels
    bool whole() const { return scale == draw; }
};
inline constexpr double kSmallestScale = 0.25;
Fit FitScene(Size available, Size scene, bool wholeOnly);

}  // namespace brisko::shell
