/*
 * Turns the scene's twip geometry into pixel rectangles and answers what a face needs to draw the
 * scene. It gives the drawing area left inside the window's frame, a font's families and pixel
 * size, where a text's lines break, where a text box's text sits, and how the scene is scaled and
 * centred in the space it has. View holds the scene's objects back to front and, front first,
 * those whose kind can hide others. From these it tells whether a change is hidden behind an
 * opaque object (the scene's hidden hook, once watchScene is called), which object a point falls
 * on, what damage to repaint and which objects to paint in an area. Whether a picture hides what
 * is behind it comes from the lookup given to View.
 */
#include "shell/view.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brisko::shell {

using forms::Kind;
using forms::SceneObject;

namespace {

// The caption, the menu bar and the border of the game's window take this
// much of the size the game asks for; the rest is the drawing area: 8900 x
// 8100 twips (593 x 540 pixels), so the NEXT button, whose bottom edge is at
// 8055, shows whole.
constexpr double kFrameWidthTwips = 100;
constexpr double kFrameHeightTwips = 600;
// The largest drawing area a side may have, in pixels.
constexpr int kLargestArea = 4096;

// Far beyond any window, yet small enough for arithmetic on rectangles.
constexpr double kPixelLimit = 1'000'000;

// Clamping before the cast keeps the value inside int's range, where the conversion is defined.
int ClampPixel(double v) { return static_cast<int>(std::clamp(v, -kPixelLimit, kPixelLimit)); }

int AreaPixels(float outerTwips, double frameTwips) {
    if (!std::isfinite(outerTwips)) return 1;
    // The window's size less its frame, in whole pixels, kept from 1 to kLargestArea. A window no
    // bigger than its frame gets 1, never 0.
    const double px = std::floor((static_cast<double>(outerTwips) - frameTwips) / kTwipsPerPixel);
    return static_cast<int>(std::clamp(px, 1.0, static_cast<double>(kLargestArea)));
}

// Only these kinds can hide what is behind them; the others never count as cover.
bool Occludes(Kind k) { return k == Kind::Shape || k == Kind::Sprite || k == Kind::PicturePanel; }

}  // namespace

bool PixelRect::contains(const PixelRect& r) const {
    return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
}

bool PixelRect::intersects(const PixelRect& r) const {
    // An empty rectangle meets nothing, not even one it lies inside.
    return !empty() && !r.empty() && r.x < right() && x < r.right() && r.y < bottom() && y < r.bottom();
}

PixelRect PixelRect::operator&(const PixelRect& r) const {
    const int l = std::max(x, r.x), t = std::max(y, r.y);
    const int rr = std::min(right(), r.right()), b = std::min(bottom(), r.bottom());
    // No overlap gives the default, empty rectangle.
    if (rr <= l || b <= t) return {};
    return {l, t, rr - l, b - t};
}

std::optional<PixelRect> PixelRectOf(const forms::Rect& t) {
    if (!std::isfinite(t.left) || !std::isfinite(t.top) || !std::isfinite(t.width) || !std::isfinite(t.height))
        return std::nullopt;
    // Sizes are rounded up and places rounded down, so a partial pixel counts as a whole one. A
    // size of 0 or less, or any value that is not finite, gives no rectangle.
    const double w = std::ceil(static_cast<double>(t.width) / kTwipsPerPixel);
    const double h = std::ceil(static_cast<double>(t.height) / kTwipsPerPixel);
    if (w <= 0 || h <= 0) return std::nullopt;
    return PixelRect{ClampPixel(std::floor(static_cast<double>(t.left) / kTwipsPerPixel)),
                     ClampPixel(std::floor(static_cast<double>(t.top) / kTwipsPerPixel)), ClampPixel(w),
                     ClampPixel(h)};
}

Size DrawingArea(float widthTwips, float heightTwips) {
    return {AreaPixels(widthTwips, kFrameWidthTwips), AreaPixels(heightTwips, kFrameHeightTwips)};
}

// ---- Text ------------------------------------------------------------------

Face FaceOf(const forms::Font& f) {
    Face face;
    if (f.name == "MS Sans Serif")
        face.families = {"Liberation Sans", "sans-serif"};
    else
        face.families = {"Brisko Serif", "Liberation Serif", "serif"};
    // Sizes that are not finite or not above 0 become 8.25 points. Points become pixels at 96 per
    // 72, so 8.25 points is 11 pixels.
    const double points = std::isfinite(f.points) && f.points > 0 ? f.points : 8.25;
    face.pixels = std::clamp(static_cast<int>(std::lround(points * 96.0 / 72.0)), 1, 1000);
    face.bold = f.bold;
    face.italic = f.italic;
    return face;
}

// Breaks into paragraphs at \r\n, \r or \n, then fills each line greedily with words split at
// single spaces. An empty text gives one empty line, and "a\n\nb" gives three lines. Two spaces in
// a row make an empty word.
std::vector<std::string> WrapLines(const std::string& text, double width,
                                   const std::function<double(const std::string&)>& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        // One paragraph: up to a line break (\r\n, \r or \n) or the end.
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string line;
        bool first = true;
        std::size_t from = 0;
        while (true) {
            const std::size_t space = paragraph.find(' ', from);
            const std::string word = paragraph.substr(from, space == std::string::npos ? std::string::npos : space - from);
            const std::string tried = first ? word : line + ' ' + word;
            // The first word of a line is never measured, so a word wider than the line gets a
            // line to itself.
            if (!first && measure(tried) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = tried;
            }
            first = false;
            if (space == std::string::npos) break;
            from = space + 1;
        }
        lines.push_back(line);
        if (end == std::string::npos) break;
        // \r\n counts as one break, not two.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

TextBoxLayout LayOutTextBox(const PixelRect& box, double capHeight, double deviceScale) {
    constexpr int kMargin = kTextBoxFrame + 1;
    TextBoxLayout l{};
    // The text sits one pixel further right than the margin and loses two pixels of width.
    l.left = box.x + kMargin + 1;
    l.top = box.y + kMargin;
    l.width = box.w - 2 * kMargin - 2;
    l.height = box.h - 2 * kMargin;
    const double s = deviceScale > 0 ? deviceScale : 1;
    // Centres the cap height in the box and rounds the baseline to a device pixel. With a scale of
    // 2, 10.3 becomes round(20.6) / 2 = 10.5. A scale of 0 or less counts as 1.
    l.baseline = std::round((l.top + (l.height + capHeight) / 2) * s) / s;
    return l;
}

// ---- The scene, as a face sees it --------------------------------------------

View::View(forms::Scene& scene, PictureLookup pictures)
    : scene_(scene), pictures_(std::move(pictures)), backToFront_(scene.backToFront()) {
    // Walking back to front in reverse puts the nearest occluder first.
    for (auto it = backToFront_.rbegin(); it != backToFront_.rend(); ++it)
        if (Occludes((*it)->kind())) occluders_.push_back(*it);
}

View::~View() = default;

void View::watchScene() {
    // The hook holds only a weak pointer. Once the View is destroyed its alive_ goes with it, the
    // lock fails, and the hook answers that nothing is hidden.
    if (!alive_) alive_ = std::make_shared<View*>(this);
    scene_.hidden = [view = std::weak_ptr<View*>(alive_)](const SceneObject& o, const forms::Rect& place) {
        const auto v = view.lock();
        return v && (*v)->covered(o, place);
    };
}

// A linear search, giving -1 when the object is not in the scene.
int View::indexOf(const SceneObject* o) const {
    const auto& all = scene_.objects();
    const auto it = std::find(all.begin(), all.end(), o);
    return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}

// Each side is at least 1 pixel.
void View::setArea(Size area) { area_ = {std::max(area.w, 1), std::max(area.h, 1)}; }

std::optional<PixelRect> View::opaqueArea(const SceneObject& o) const {
    if (!o.Visible) return std::nullopt;
    const auto r = PixelRectOf(o.rect());
    if (!r) return std::nullopt;
    // A shape hides its whole rectangle. A picture hides only when the lookup says it is opaque,
    // and then only the part that both the object and the picture cover.
    if (o.kind() == Kind::Shape) return r;
    if (!Occludes(o.kind()) || o.picture.empty() || !pictures_) return std::nullopt;
    const auto pic = pictures_(o.picture, *r);
    if (!pic || !pic->opaque) return std::nullopt;
    return PixelRect{r->x, r->y, std::min(r->w, pic->w), std::min(r->h, pic->h)};
}

bool View::hiddenInFront(const PixelRect& area, int z) const {
    // What hid the last change most likely hides this one too (the title
    // card, for every step of every bunny behind it).
    if (lastCover_ && lastCover_->z < z)
        if (const auto opaque = opaqueArea(*lastCover_); opaque && opaque->contains(area)) return true;
    // A smaller z is nearer the front, so the walk stops at the first occluder not in front of the
    // change.
    for (const SceneObject* c : occluders_) {
        if (c->z >= z) break;  // the rest are behind
        if (!c->Visible) continue;
        // Only an object whose place holds the whole area can hide it; only
        // then is its picture asked about.
        const auto r = PixelRectOf(c->rect());
        if (!r || !r->contains(area)) continue;
        if (const auto opaque = opaqueArea(*c); opaque && opaque->contains(area)) {
            // Kept for the next call, which checks this object first.
            lastCover_ = c;
            return true;
        }
    }
    return false;
}

const SceneObject* View::cover() const {
    // Checks the whole drawing area, whatever the z; the first occluder that hides it wholly, or
    // nothing.
    const PixelRect all = areaRect();
    for (const SceneObject* c : occluders_) {
        if (!c->Visible) continue;
        const auto r = PixelRectOf(c->rect());
        if (!r || !r->contains(all)) continue;
        if (const auto opaque = opaqueArea(*c); opaque && opaque->contains(all)) return c;
    }
    return nullptr;
}

bool View::covered(const SceneObject& changed, const forms::Rect& place) const {
    const auto px = PixelRectOf(place);
    if (!px) return false;
    // As takeDamage grows it; nothing outside the drawing area is painted.
    const PixelRect area = px->grown(1) & areaRect();
    // Grown and clipped as damage is. A change that lies wholly outside the drawing area counts as
    // hidden, since nothing of it would be painted.
    return area.empty() || hiddenInFront(area, changed.z);
}

SceneObject* View::objectAt(int x, int y, const std::function<bool(const SceneObject&)>& accept) const {
    // Points outside the drawing area hit nothing.
    if (!areaRect().contains(x, y)) return nullptr;
    // Front to back, so the nearest visible object that is accepted and holds the point wins.
    for (auto it = backToFront_.rbegin(); it != backToFront_.rend(); ++it) {
        SceneObject* o = *it;
        if (!o->Visible || !accept(*o)) continue;
        const auto r = PixelRectOf(o->rect());
        if (r && r->contains(x, y)) return o;
    }
    return nullptr;
}

SceneObject* View::buttonAt(int x, int y) const {
    // Only buttons that have a click handler can be hit.
    return objectAt(x, y, [](const SceneObject& o) { return o.kind() == Kind::Button && o.onClick; });
}

std::vector<PixelRect> View::takeDamage() {
    std::vector<PixelRect> out;
    for (const forms::Rect& r : scene_.takeDirty()) {
        const auto px = PixelRectOf(r);
        if (!px) continue;
        // Each dirty rectangle is grown by a pixel and clipped to the area. Rectangles that fall
        // outside are dropped, and the rest are not merged.
        const PixelRect grown = px->grown(1) & areaRect();
        if (!grown.empty()) out.push_back(grown);
    }
    return out;
}

std::vector<const SceneObject*> View::toPaint(const PixelRect& area) const {
    // What hides the area, front to back: an object wholly behind one of
    // these is not painted (nor its picture loaded).
    std::vector<std::pair<int, PixelRect>> hiding;
    // Only the part inside the area counts. The hiders are front first, so the search stops at the
    // first one that is not in front of the object.
    const auto hidden = [&](const SceneObject& o, const PixelRect& r) {
        const PixelRect part = r & area;
        for (const auto& [z, opaque] : hiding) {
            if (z >= o.z) break;
            if (opaque.contains(part)) return true;
        }
        return false;
    };
    // An occluder already hidden by a nearer one is left out, and so is its picture.
    for (const SceneObject* c : occluders_) {
        if (!c->Visible) continue;
        const auto r = PixelRectOf(c->rect());
        if (!r || !r->intersects(area) || hidden(*c, *r)) continue;
        // Its opaque part is kept clipped to the area being painted.
        if (const auto opaque = opaqueArea(*c)) hiding.emplace_back(c->z, *opaque & area);
    }
    std::vector<const SceneObject*> out;
    // Kept back to front, the order in which they are painted.
    for (const SceneObject* o : backToFront_) {
        if (!o->Visible) continue;
        const auto r = PixelRectOf(o->rect());
        if (!r || !r->intersects(area) || hidden(*o, *r)) continue;
        out.push_back(o);
    }
    return out;
}

// ---- Scale -------------------------------------------------------------------

int WholeZoomThatFits(Size available, Size scene) {
    if (scene.w <= 0 || scene.h <= 0) return 1;
    // Example: 1200 x 1100 available for a 593 x 540 scene gives min(2, 2) = 2. Less room than the
    // scene gives 0, which becomes 1.
    const int z = std::min(available.w / scene.w, available.h / scene.h);
    return std::clamp(z, 1, kLargestZoom);
}

Fit FitScene(Size available, Size scene, bool wholeOnly) {
    Fit f;
    if (scene.w <= 0 || scene.h <= 0) return f;
    if (wholeOnly) {
        f.scale = f.draw = WholeZoomThatFits(available, scene);
    } else {
        const double s = std::min(static_cast<double>(available.w) / scene.w, static_cast<double>(available.h) / scene.h);
        // A scale that is not finite becomes 1 before it is clamped.
        f.scale = std::clamp(std::isfinite(s) ? s : 1.0, kSmallestScale, static_cast<double>(kLargestZoom));
        // A scale a hair below a whole zoom (rounding) is that zoom.
        const double nearest = std::round(f.scale);
        if (nearest >= 1 && std::abs(f.scale - nearest) < 1e-9) f.scale = nearest;
        // Draws at the whole zoom at or above the scale: 1.5 draws at 2, and 2.0 stays 2 because
        // of the small allowance.
        f.draw = std::clamp(static_cast<int>(std::ceil(f.scale - 1e-9)), 1, kLargestZoom);
    }
    const int w = static_cast<int>(std::lround(scene.w * f.scale));
    const int h = static_cast<int>(std::lround(scene.h * f.scale));
    // Centred in the space. When the scene is larger than the space, the offsets are negative.
    // Example: 1300 x 1100 at zoom 2 for 593 x 540 places 1186 x 1080 at (57, 10).
    f.place = {(available.w - w) / 2, (available.h - h) / 2, w, h};
    return f;
}

std::optional<TitleLine> TitleLineOver(const forms::SceneObject& titleCard) {
    if (!titleCard.Visible) return std::nullopt;
    const auto card = PixelRectOf(titleCard.rect());
    if (!card) return std::nullopt;
    // Below "the Squirrel", above NEXT, across the part of the card the
    // window shows.
    return TitleLine{{card->x + 11, card->y + 450, 570, 22}};
}

int TitleLinePixels(const TitleLine& line, const std::function<double(int pixels)>& measure) {
    // Steps down a pixel at a time from the largest size to the first one whose measure fits the
    // box's width. It stops at kSmallest even when that is still too wide.
    int pixels = TitleLine::kLargest;
    while (pixels > TitleLine::kSmallest && measure(pixels) > line.box.w) --pixels;
    return pixels;
}

}  // namespace brisko::shell
