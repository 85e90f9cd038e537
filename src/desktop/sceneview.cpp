#include "desktop/sceneview.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <limits>

namespace brisko::desktop {

using forms::Kind;
using forms::SceneObject;

namespace {

// Pictures larger than this are the story pictures: each shows for one
// screen at a time and is loaded only as far as it can be seen.
constexpr qint64 kLargePictureBytes = 256 * 1024;

// Where the pictures built into the program are.
QString BuiltInPath(const QString& name) { return QStringLiteral(":/assets/") + name; }

bool IsLarge(QSize size) { return static_cast<qint64>(size.width()) * size.height() * 4 > kLargePictureBytes; }

// What to decode of a built-in picture of `size` for the part `reach` of it
// that can show: all of a small one; of a story picture, larger than the
// window, only what can show, which keeps the title card's megabytes down.
QRect PartToDecode(QSize size, const QRect& reach) {
    const QRect whole(QPoint(0, 0), size);
    const QRect part = reach & whole;
    return IsLarge(size) && !part.isEmpty() ? part : whole;
}

QImage DecodeBuiltIn(const QString& path, const QRect& part) {
    QImageReader reader(path);
    if (part.topLeft() != QPoint(0, 0) || part.size() != reader.size()) reader.setClipRect(part);
    return reader.read();
}

// Far beyond any window, yet small enough for QRect arithmetic.
constexpr double kPixelLimit = 1'000'000;

int ClampPixel(double v) { return static_cast<int>(std::clamp(v, -kPixelLimit, kPixelLimit)); }

QColor Colour(forms::Rgb rgb) { return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | (rgb & 0xFFFFFFu))); }

// Point sizes are meant for a screen of 15 twips (1/96 inch) to the pixel,
// whatever resolution the system reports.
QFont GameFont(const forms::Font& f) {
    QFont font(QString::fromStdString(f.name));
    const double points = std::isfinite(f.points) && f.points > 0 ? f.points : 8.25;
    font.setPixelSize(std::clamp(static_cast<int>(std::lround(points * 96.0 / 72.0)), 1, 1000));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    return font;
}

Qt::Alignment Horizontal(const SceneObject& o) {
    return o.align == forms::Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
}

}  // namespace

std::optional<QRect> PixelRect(const forms::Rect& t) {
    if (!std::isfinite(t.left) || !std::isfinite(t.top) || !std::isfinite(t.width) || !std::isfinite(t.height))
        return std::nullopt;
    const double w = std::ceil(static_cast<double>(t.width) / kTwipsPerPixel);
    const double h = std::ceil(static_cast<double>(t.height) / kTwipsPerPixel);
    if (w <= 0 || h <= 0) return std::nullopt;
    return QRect(ClampPixel(std::floor(static_cast<double>(t.left) / kTwipsPerPixel)),
                 ClampPixel(std::floor(static_cast<double>(t.top) / kTwipsPerPixel)), ClampPixel(w), ClampPixel(h));
}

QImage BuiltInPicture(const QString& name) {
    if (name.isEmpty()) return {};
    return QImage(BuiltInPath(name));
}

SceneView::SceneView(forms::Scene& scene, QWidget* parent)
    : QWidget(parent), scene_(scene), backToFront_(scene.backToFront()), source_(BuiltInPicture) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    for (auto it = backToFront_.rbegin(); it != backToFront_.rend(); ++it) {
        const Kind k = (*it)->kind();
        if (k == Kind::Shape || k == Kind::Sprite || k == Kind::PicturePanel) occluders_.push_back(*it);
    }
    // Bunnies walk behind the title card: nothing of that is repainted.
    alive_ = std::make_shared<SceneView*>(this);
    scene_.hidden = [view = std::weak_ptr<SceneView*>(alive_)](const SceneObject& o, const forms::Rect& place) {
        const auto v = view.lock();
        return v && (*v)->covered(o, place);
    };
}

std::optional<QRect> SceneView::opaqueArea(const SceneObject& o) {
    if (!o.Visible) return std::nullopt;
    const auto r = PixelRect(o.rect());
    if (!r) return std::nullopt;
    if (o.kind() == Kind::Shape) return r;
    const Loaded* pic = picture(o.picture, *r);
    if (!pic || pic->pixmap.hasAlphaChannel()) return std::nullopt;
    return QRect(r->topLeft(), r->size().boundedTo(pic->size));
}

bool SceneView::covered(const SceneObject& changed, const forms::Rect& place) {
    const auto px = PixelRect(place);
    if (!px) return false;
    // As updateDirty repaints it; nothing outside the drawing area is painted.
    const QRect area = px->adjusted(-1, -1, 1, 1) & sceneRect();
    return area.isEmpty() || hiddenInFront(area, changed.z);
}

bool SceneView::fullyCovered() { return hiddenInFront(sceneRect(), std::numeric_limits<int>::max()); }

void SceneView::setSceneSize(QSize size) {
    sceneSize_ = size.expandedTo(QSize(1, 1));
    fitSize();
}

void SceneView::setZoom(int zoom) {
    zoom_ = std::max(zoom, 1);
    fitSize();
}

void SceneView::setFilling(bool on) {
    filling_ = on;
    fitSize();
}

void SceneView::fitSize() {
    if (filling_) {
        setMinimumSize(sceneSize_);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(sceneSize_ * zoom_);
    }
    update();
}

int SceneView::scale() const {
    if (!filling_) return zoom_;
    return std::max(1, std::min(width() / sceneSize_.width(), height() / sceneSize_.height()));
}

QPoint SceneView::origin() const {
    if (!filling_) return QPoint(0, 0);
    const int s = scale();
    return QPoint((width() - sceneSize_.width() * s) / 2, (height() - sceneSize_.height() * s) / 2);
}

QPoint SceneView::toScene(QPoint viewPixel) const {
    const QPoint d = viewPixel - origin();
    const int s = scale();
    // Whole pixels of the scene, rounding down also left of the origin.
    const auto down = [s](int v) { return v >= 0 ? v / s : -((-v + s - 1) / s); };
    return QPoint(down(d.x()), down(d.y()));
}

QRect SceneView::toView(const QRect& r) const { return QRect(origin() + r.topLeft() * scale(), r.size() * scale()); }

bool SceneView::hiddenInFront(const QRect& area, int z) {
    // What covered the last change most likely covers this one too (the
    // title card, for every step of every bunny behind it).
    if (lastCover_ && lastCover_->z < z)
        if (const auto opaque = opaqueArea(*lastCover_); opaque && opaque->contains(area)) return true;
    for (const SceneObject* c : occluders_) {
        if (c->z >= z) break;  // the rest are behind
        if (!c->Visible) continue;
        // Only an object whose place holds the whole area can hide it; only
        // then is its picture needed.
        const auto r = PixelRect(c->rect());
        if (!r || !r->contains(area)) continue;
        if (const auto opaque = opaqueArea(*c); opaque && opaque->contains(area)) {
            lastCover_ = c;
            return true;
        }
    }
    return false;
}

void SceneView::dropUnusedPictures() {
    // Small pictures (costumes, acorns) stay; the story pictures go.
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        const QPixmap& pix = it->second.pixmap;
        const bool large = IsLarge(pix.size());
        const auto shows = [&](const SceneObject* o) { return o->Visible && o->picture == it->first; };
        const bool unused =
            large && it->first != background_ && std::none_of(backToFront_.begin(), backToFront_.end(), shows);
        it = unused ? pictures_.erase(it) : std::next(it);
    }
}

void SceneView::setBackgroundPicture(const std::string& name) {
    background_ = name;
    update();
}

void SceneView::setPictureSource(PictureSource source) {
    builtIn_ = !source;
    source_ = source ? std::move(source) : PictureSource(BuiltInPicture);
    pictures_.clear();
    prefetched_.clear();
    update();
}

void SceneView::prefetchShownPictures() {
    if (!builtIn_) return;
    for (const SceneObject* o : occluders_) {  // front to back
        if (!o->Visible || o->picture.empty() || pictures_.count(o->picture) || prefetched_.count(o->picture)) continue;
        const auto r = PixelRect(o->rect());
        if (!r) continue;
        const QString path = BuiltInPath(QString::fromStdString(o->picture));
        QImageReader header(path);
        const QSize size = header.size();
        if (!IsLarge(size)) continue;
        const QRect part = PartToDecode(size, reachOf(*r));
        prefetched_.emplace(o->picture,
                            Prefetch{size, part, std::async(std::launch::async, DecodeBuiltIn, path, part)});
        // A photograph (no transparency) over the whole drawing area hides
        // everything behind it.
        if (header.format() == "jpeg" && QRect(r->topLeft(), r->size().boundedTo(size)).contains(sceneRect())) break;
    }
}

const SceneView::Loaded* SceneView::picture(const std::string& name, const QRect& shownAt) {
    const QRect reach = reachOf(shownAt);
    auto it = pictures_.find(name);
    if (it != pictures_.end()) {
        const Loaded& l = it->second;
        if (l.pixmap.isNull()) return nullptr;
        const QRect needed = reach & QRect(QPoint(0, 0), l.size);
        if (needed.isEmpty() || QRect(l.at, l.pixmap.size()).contains(needed)) return &l;
    }
    Loaded l;
    QImage image;
    if (builtIn_) {
        const QString path = BuiltInPath(QString::fromStdString(name));
        QRect part;
        if (auto pre = prefetched_.find(name); pre != prefetched_.end()) {
            l.size = pre->second.size;
            part = PartToDecode(l.size, reach);
            if (pre->second.part.contains(part)) {
                image = pre->second.image.get();
                part = pre->second.part;
            }
            prefetched_.erase(pre);
        }
        if (image.isNull()) {
            l.size = QImageReader(path).size();
            part = PartToDecode(l.size, reach);
            image = DecodeBuiltIn(path, part);
        }
        l.at = part.topLeft();
    } else {
        image = source_(QString::fromStdString(name));
        l.size = image.size();
    }
    // Handing the image over lets it be converted in place, without a
    // second copy of a large picture.
    if (!image.isNull()) l.pixmap = QPixmap::fromImage(std::move(image));
    it = pictures_.insert_or_assign(name, std::move(l)).first;
    return it->second.pixmap.isNull() ? nullptr : &it->second;
}

bool SceneView::updateDirty() {
    bool any = false;
    for (const forms::Rect& r : scene_.takeDirty()) {
        const auto px = PixelRect(r);
        if (!px) continue;
        const QRect grown = px->adjusted(-1, -1, 1, 1) & sceneRect();
        if (grown.isEmpty()) continue;
        update(toView(grown));
        any = true;
    }
    return any;
}

void SceneView::setPressed(const SceneObject* button) {
    if (button == pressed_) return;
    for (const SceneObject* o : {pressed_, button})
        if (o)
            if (const auto r = PixelRect(o->rect())) update(toView(*r));
    pressed_ = button;
}

SceneObject* SceneView::objectAt(QPoint pixel, const std::function<bool(const SceneObject&)>& accept) const {
    if (!sceneRect().contains(pixel)) return nullptr;
    for (auto it = backToFront_.rbegin(); it != backToFront_.rend(); ++it) {
        SceneObject* o = *it;
        if (!o->Visible || !accept(*o)) continue;
        const auto r = PixelRect(o->rect());
        if (r && r->contains(pixel)) return o;
    }
    return nullptr;
}

void SceneView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // Pixel art stays crisp when the picture is scaled to a high-density
    // screen: no smoothing of pictures.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Around the scene when filling a screen: black.
    const QRect scene = toView(sceneRect());
    for (const QRect& margin : QRegion(event->rect()).subtracted(scene)) p.fillRect(margin, Qt::black);
    // The rest is painted in pixels of the scene, each scale x scale pixels
    // of the view: pictures as exact blocks, text by its font at that size.
    const QRect viewArea = event->rect() & scene;
    if (viewArea.isEmpty()) return;
    const QRect area = QRect(toScene(viewArea.topLeft()), toScene(viewArea.bottomRight())) & sceneRect();
    p.translate(origin());
    p.scale(scale(), scale());
    p.setClipRect(area);
    // Let go of the story pictures no longer shown before loading any new one.
    dropUnusedPictures();
    // What hides the area being painted, front to back: an object wholly
    // behind one of these is not painted (nor are its font or picture loaded).
    std::vector<std::pair<int, QRect>> hiding;
    const auto hidden = [&](const SceneObject& o, const QRect& r) {
        const QRect part = r & area;
        for (const auto& [z, opaque] : hiding) {
            if (z >= o.z) break;
            if (opaque.contains(part)) return true;
        }
        return false;
    };
    for (const SceneObject* c : occluders_) {
        if (!c->Visible) continue;
        const auto r = PixelRect(c->rect());
        if (!r || !r->intersects(area) || hidden(*c, *r)) continue;
        if (const auto opaque = opaqueArea(*c)) hiding.emplace_back(c->z, *opaque & area);
    }

    p.fillRect(area, Qt::white);
    if (const Loaded* bg = picture(background_, sceneRect())) p.drawPixmap(bg->at, bg->pixmap);
    for (const SceneObject* o : backToFront_) {
        if (!o->Visible) continue;
        const auto r = PixelRect(o->rect());
        if (!r || !r->intersects(area) || hidden(*o, *r)) continue;
        paintObject(p, *o, *r);
    }
}

void SceneView::paintObject(QPainter& p, const SceneObject& o, const QRect& r) {
    switch (o.kind()) {
        case Kind::Sprite:
        case Kind::PicturePanel:
            paintSprite(p, o, r);
            break;
        case Kind::Shape:
            p.fillRect(r, Colour(o.foreColor));
            break;
        case Kind::Label:
            paintLabel(p, o, r);
            break;
        case Kind::TextBox:
            paintTextBox(p, o, r);
            break;
        case Kind::Button:
            paintButton(p, o, r);
            break;
    }
}

// A picture from the object's top-left corner, unscaled, cut off at its
// edges; transparent pixels leave what lies behind.
void SceneView::paintSprite(QPainter& p, const SceneObject& o, const QRect& r) {
    const Loaded* pic = picture(o.picture, r);
    if (!pic) return;
    const QRect part = QRect(pic->at, pic->pixmap.size()) & QRect(QPoint(0, 0), r.size());
    p.drawPixmap(r.topLeft() + part.topLeft(), pic->pixmap, part.translated(-pic->at));
}

void SceneView::paintLabel(QPainter& p, const SceneObject& o, const QRect& r) {
    if (!o.transparentBack) p.fillRect(r, Colour(o.backColor));
    p.setFont(GameFont(o.font));
    p.setPen(Colour(o.foreColor));
    p.drawText(r, Qt::AlignTop | Horizontal(o) | Qt::TextWordWrap, QString::fromStdString(o.Caption.str()));
}

void SceneView::paintTextBox(QPainter& p, const SceneObject& o, const QRect& r) {
    p.fillRect(r, Colour(o.backColor));
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.state = QStyle::State_Enabled | QStyle::State_Sunken;
    frame.rect = r;
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.midLineWidth = 0;
    frame.palette.setColor(QPalette::Base, Colour(o.backColor));
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &p, this);

    const int margin = frame.lineWidth + 1;
    p.save();
    p.setClipRect(r.adjusted(margin, margin, -margin, -margin), Qt::IntersectClip);
    const QFont font = GameFont(o.font);
    p.setFont(font);
    p.setPen(Colour(o.foreColor));
    // The digits sit in the middle of the field: the band from the baseline
    // up to the height of a capital is centred, whatever room the font keeps
    // below its baseline. The baseline falls on a whole device pixel.
    const QFontMetricsF metrics(font, this);
    const QRectF inner = QRectF(r).adjusted(margin + 1, margin, -margin - 1, -margin);
    const qreal dpr = (p.device() ? p.device()->devicePixelRatioF() : 1.0) * p.transform().m11();
    const qreal baseline = std::round((inner.top() + (inner.height() + metrics.capHeight()) / 2) * dpr) / dpr;
    p.drawText(QRectF(inner.left(), baseline - metrics.ascent(), inner.width(), metrics.height()),
               Qt::AlignTop | Horizontal(o), QString::fromStdString(o.Text.str()));
    p.restore();
}

void SceneView::paintButton(QPainter& p, const SceneObject& o, const QRect& r) {
    const QFont font = GameFont(o.font);
    QStyleOptionButton button;
    button.initFrom(this);
    button.state = QStyle::State_Enabled | QStyle::State_Active;
    button.state |= (&o == pressed_) ? QStyle::State_Sunken : QStyle::State_Raised;
    // The focus frame shows on the button that holds the game's focus.
    if (scene_.focus() == &o) button.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    button.rect = r;
    button.text = QString::fromStdString(o.Caption.str());
    button.fontMetrics = QFontMetrics(font);
    button.palette.setColor(QPalette::Button, Colour(o.backColor));
    button.palette.setColor(QPalette::ButtonText, Colour(o.foreColor));
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setFont(font);
    style()->drawControl(QStyle::CE_PushButton, &button, &p, this);
    p.restore();
}

}  // namespace brisko::desktop
