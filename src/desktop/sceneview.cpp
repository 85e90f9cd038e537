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

QColor Colour(forms::Rgb rgb) { return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | (rgb & 0xFFFFFFu))); }

QFont GameFont(const forms::Font& f) {
    const shell::Face face = shell::FaceOf(f);
    QStringList families;
    for (const std::string& family : face.families) families << QString::fromStdString(family);
    QFont font(families.front());
    font.setFamilies(families);
    font.setPixelSize(face.pixels);
    font.setBold(face.bold);
    font.setItalic(face.italic);
    return font;
}


}  // namespace

std::optional<QRect> PixelRect(const forms::Rect& t) {
    const auto r = shell::PixelRectOf(t);
    return r ? std::optional<QRect>(ToQRect(*r)) : std::nullopt;
}

QImage BuiltInPicture(const QString& name) {
    if (name.isEmpty()) return {};
    return QImage(BuiltInPath(name));
}

SceneView::SceneView(forms::Scene& scene, QWidget* parent)
    : QWidget(parent),
      scene_(scene),
      view_(scene, [this](const std::string& name, const shell::PixelRect& at) { return pictureInfo(name, at); }),
      source_(BuiltInPicture) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    // Bunnies walk behind the title card: nothing of that is repainted.
    view_.watchScene();
}

std::optional<shell::PictureInfo> SceneView::pictureInfo(const std::string& name, const shell::PixelRect& shownAt) {
    const Loaded* pic = picture(name, ToQRect(shownAt));
    if (!pic) return std::nullopt;
    return shell::PictureInfo{pic->size.width(), pic->size.height(), !pic->pixmap.hasAlphaChannel()};
}

std::vector<const SceneObject*> SceneView::occludersFrontToBack() const {
    std::vector<const SceneObject*> out;
    const auto& all = view_.backToFront();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const Kind k = (*it)->kind();
        if (k == Kind::Shape || k == Kind::Sprite || k == Kind::PicturePanel) out.push_back(*it);
    }
    return out;
}

bool SceneView::fullyCovered() { return view_.fullyCovered(); }

void SceneView::setSceneSize(QSize size) {
    sceneSize_ = size.expandedTo(QSize(1, 1));
    view_.setArea({sceneSize_.width(), sceneSize_.height()});
    resize(sizeHint());
    update();
}

void SceneView::setZoom(int zoom) {
    zoom_ = std::clamp(zoom, 1, shell::kLargestZoom);
    resize(sizeHint());
    update();
}

void SceneView::setWholeZoomOnly(bool on) {
    wholeOnly_ = on;
    update();
}

void SceneView::setFilling(bool on) {
    filling_ = on;
    update();
}

shell::Fit SceneView::fit() const {
    // Covering the window, the fit is made in the window's whole area, in
    // the view's pixels (a menu bar over the top moves nothing).
    QRect area = rect();
    if (filling_ && window() && window() != this) area = QRect(mapFrom(window(), QPoint(0, 0)), window()->size());
    shell::Fit f = shell::FitScene({area.width(), area.height()}, {sceneSize_.width(), sceneSize_.height()}, wholeOnly_);
    f.place.x += area.x();
    f.place.y += area.y();
    return f;
}

QPoint SceneView::origin() const {
    const shell::Fit f = fit();
    return QPoint(f.place.x, f.place.y);
}

QPoint SceneView::toScene(QPoint viewPixel) const {
    const shell::Fit f = fit();
    const auto down = [&f](int v, int at) { return static_cast<int>(std::floor((v - at) / f.scale)); };
    return QPoint(down(viewPixel.x(), f.place.x), down(viewPixel.y(), f.place.y));
}

QRect SceneView::toView(const QRect& r) const {
    const shell::Fit f = fit();
    if (f.whole()) return QRect(QPoint(f.place.x, f.place.y) + r.topLeft() * f.draw, r.size() * f.draw);
    // Every view pixel the rectangle touches.
    const int left = f.place.x + static_cast<int>(std::floor(r.left() * f.scale));
    const int top = f.place.y + static_cast<int>(std::floor(r.top() * f.scale));
    const int right = f.place.x + static_cast<int>(std::ceil((r.left() + r.width()) * f.scale));
    const int bottom = f.place.y + static_cast<int>(std::ceil((r.top() + r.height()) * f.scale));
    return QRect(left, top, right - left, bottom - top);
}
void SceneView::dropUnusedPictures() {
    // Small pictures (costumes, acorns) stay; the story pictures go.
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        const QPixmap& pix = it->second.pixmap;
        const bool large = IsLarge(pix.size());
        const auto shows = [&](const SceneObject* o) { return o->Visible && o->picture == it->first; };
        const auto& all = view_.backToFront();
        const bool unused = large && it->first != background_ && std::none_of(all.begin(), all.end(), shows);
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
    for (const SceneObject* o : occludersFrontToBack()) {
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
    const std::vector<shell::PixelRect> damage = view_.takeDamage();
    lastDamage_ = QRegion();
    for (const shell::PixelRect& r : damage) lastDamage_ += toView(ToQRect(r));
    if (!damage.empty()) update(lastDamage_);
    return !damage.empty();
}

void SceneView::setPressed(const SceneObject* button) {
    if (button == pressed_) return;
    for (const SceneObject* o : {pressed_, button})
        if (o)
            if (const auto r = PixelRect(o->rect())) update(toView(*r));
    pressed_ = button;
}

SceneObject* SceneView::objectAt(QPoint pixel, const std::function<bool(const SceneObject&)>& accept) const {
    return view_.objectAt(pixel.x(), pixel.y(), accept);
}

void SceneView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const shell::Fit f = fit();
    // Around the scene: black.
    const QRect scene(f.place.x, f.place.y, f.place.w, f.place.h);
    for (const QRect& margin : QRegion(event->rect()).subtracted(scene)) p.fillRect(margin, Qt::black);
    const QRect viewArea = event->rect() & scene;
    if (viewArea.isEmpty()) return;
    // The pixels of the scene under the damage (one more around it between
    // whole zooms, where smoothing reaches into the neighbours).
    QRect area = QRect(toScene(viewArea.topLeft()), toScene(viewArea.bottomRight()));
    if (!f.whole()) area.adjust(-1, -1, 1, 1);
    area &= sceneRect();
    // Let go of the story pictures no longer shown before loading any new one.
    dropUnusedPictures();
    if (f.whole()) {
        // Each pixel of the scene a block of draw x draw pixels of the view:
        // pictures as exact blocks, text by its font at that size.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.translate(scene.topLeft());
        p.scale(f.draw, f.draw);
        paintScene(p, area);
        return;
    }
    // Between whole zooms: drawn at the next whole zoom up, then that
    // picture scaled down smoothly to the view.
    const QSize drawn = sceneSize_ * f.draw;
    if (buffer_.size() != drawn) {
        // A new size: the view is painted whole anew.
        buffer_ = QPixmap(drawn);
        area = sceneRect();
    }
    {
        QPainter b(&buffer_);
        b.setRenderHint(QPainter::SmoothPixmapTransform, false);
        b.scale(f.draw, f.draw);
        paintScene(b, area);
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setClipRect(viewArea);
    const QRectF from(QPointF(area.topLeft()) * f.draw, QSizeF(area.size()) * f.draw);
    const QRectF to(QPointF(scene.topLeft()) + QPointF(area.topLeft()) * f.scale, QSizeF(area.size()) * f.scale);
    p.drawPixmap(to, buffer_, from);
}

void SceneView::paintScene(QPainter& p, const QRect& area) {
    p.setClipRect(area);
    // An object wholly behind something opaque is not painted (nor are its
    // font or picture loaded).
    const std::vector<const SceneObject*> objects = view_.toPaint(FromQRect(area));
    // The white of the scene and its blocks of colour (platforms, ladders,
    // lava, overlapping one another) are each written once: a block only
    // where no block in front of it lies, the white only where no block
    // does. At large zooms a frame is tens of megabytes, and writing the
    // same pixels twice was much of its time.
    std::vector<QRegion> blockShown(objects.size());
    QRegion blocks;
    for (std::size_t i = objects.size(); i-- > 0;) {
        if (objects[i]->kind() != Kind::Shape) continue;
        const auto r = PixelRect(objects[i]->rect());
        if (!r) continue;
        const QRect inArea = *r & area;
        blockShown[i] = QRegion(inArea).subtracted(blocks);
        blocks += inArea;
    }
    for (const QRect& white : QRegion(area).subtracted(blocks)) p.fillRect(white, Qt::white);
    if (const Loaded* bg = picture(background_, sceneRect()))
        drawPicture(p, bg->at, *bg, QRect(QPoint(0, 0), bg->pixmap.size()));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const SceneObject& o = *objects[i];
        if (o.kind() == Kind::Shape) {
            for (const QRect& part : blockShown[i]) p.fillRect(part, Colour(o.foreColor));
        } else if (const auto r = PixelRect(o.rect())) {
            paintObject(p, o, *r);
        }
    }
    paintTitleLine(p);
    if (overlay_) overlay_(p, area);
}

void SceneView::paintPicture(QPainter& p, const std::string& name, const QRect& r, qreal opacity) {
    const Loaded* l = picture(name, r);
    if (!l) return;
    p.save();
    p.setOpacity(opacity);
    p.setClipRect(r, Qt::IntersectClip);
    p.drawPixmap(r.topLeft() + l->at, l->pixmap);
    p.restore();
}

void SceneView::setTitleLine(const SceneObject* titleCard, const std::string& text) {
    titleCard_ = titleCard;
    titleText_ = text;
    if (titleCard_)
        if (const auto line = shell::TitleLineOver(*titleCard_)) update(toView(ToQRect(line->box)));
}

// Over the title card, unless something in front of the card hides the place.
void SceneView::paintTitleLine(QPainter& p) {
    if (!titleCard_ || titleText_.empty()) return;
    const auto line = shell::TitleLineOver(*titleCard_);
    if (!line || view_.hiddenInFront(line->box, titleCard_->z)) return;
    const shell::Face face = shell::FaceOf(forms::Font{"Times New Roman", 12, true, false});
    QStringList families;
    for (const std::string& family : face.families) families << QString::fromStdString(family);
    QFont font(families.front());
    font.setFamilies(families);
    font.setBold(true);
    const QString text = QString::fromStdString(titleText_);
    const int pixels = shell::TitleLinePixels(*line, [&](int px) {
        font.setPixelSize(px);
        return QFontMetricsF(font, this).horizontalAdvance(text);
    });
    font.setPixelSize(pixels);
    const QFontMetricsF metrics(font, this);
    const QRect box = ToQRect(line->box);
    const QPointF at(box.left() + (box.width() - metrics.horizontalAdvance(text)) / 2,
                     box.top() + (box.height() - metrics.height()) / 2 + metrics.ascent());
    p.save();
    p.setFont(font);
    p.setPen(Colour(shell::TitleLine::kShadow));
    text_.draw(p, at + QPointF(1, 1), text);
    p.setPen(Colour(shell::TitleLine::kInk));
    text_.draw(p, at, text);
    p.restore();
}

void SceneView::drawPicture(QPainter& p, QPoint to, const Loaded& pic, const QRect& from) {
    const QTransform t = p.transform();
    const int zoom = static_cast<int>(t.m11());
    if (zoom <= 1 || t.m11() != zoom || t.m22() != zoom || t.isRotating()) {
        p.drawPixmap(to, pic.pixmap, from);
        return;
    }
    if (pic.scaledBy != zoom) {
        pic.scaled = pic.pixmap.scaled(pic.pixmap.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        pic.scaledBy = zoom;
    }
    // Drawn unscaled from the scaled copy: a plain copy of pixels.
    p.save();
    p.setTransform(QTransform::fromTranslate(t.dx(), t.dy()));
    p.drawPixmap(to * zoom, pic.scaled, QRect(from.topLeft() * zoom, from.size() * zoom));
    p.restore();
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
    drawPicture(p, r.topLeft() + part.topLeft(), *pic, part.translated(-pic->at));
}

// Text from the top of its rectangle, broken between words, cut off at its
// edges.
void SceneView::paintLabel(QPainter& p, const SceneObject& o, const QRect& r) {
    if (!o.transparentBack) p.fillRect(r, Colour(o.backColor));
    const QFont font = GameFont(o.font);
    const QFontMetricsF metrics(font, this);
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setFont(font);
    p.setPen(Colour(o.foreColor));
    const auto lines = shell::WrapLines(o.Caption.str(), r.width(), [&](const std::string& t) {
        return metrics.horizontalAdvance(QString::fromStdString(t));
    });
    qreal y = r.top() + metrics.ascent();
    for (const std::string& line : lines) {
        const QString text = QString::fromStdString(line);
        const qreal w = metrics.horizontalAdvance(text);
        const qreal x = o.align == forms::Align::Center ? r.left() + (r.width() - w) / 2 : r.left();
        text_.draw(p, QPointF(x, y), text);
        y += metrics.ascent() + metrics.descent();
    }
    p.restore();
}

// A read-out: a sunken field with its digits in the middle.
void SceneView::paintTextBox(QPainter& p, const SceneObject& o, const QRect& r) {
    p.fillRect(r, Colour(o.backColor));
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.state = QStyle::State_Enabled | QStyle::State_Sunken;
    frame.rect = r;
    frame.lineWidth = shell::kTextBoxFrame;
    frame.midLineWidth = 0;
    frame.palette.setColor(QPalette::Base, Colour(o.backColor));
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &p, this);

    const QFont font = GameFont(o.font);
    const QFontMetricsF metrics(font, this);
    const qreal deviceScale = (p.device() ? p.device()->devicePixelRatioF() : 1.0) * p.transform().m11();
    const shell::TextBoxLayout l = shell::LayOutTextBox(FromQRect(r), metrics.capHeight(), deviceScale);
    const QRectF inner(l.left, l.top, l.width, l.height);
    p.save();
    p.setClipRect(inner.adjusted(-1, 0, 1, 0), Qt::IntersectClip);
    p.setFont(font);
    p.setPen(Colour(o.foreColor));
    const QString text = QString::fromStdString(o.Text.str());
    const qreal w = metrics.horizontalAdvance(text);
    const qreal x = o.align == forms::Align::Center ? inner.left() + (inner.width() - w) / 2 : inner.left();
    text_.draw(p, QPointF(x, l.baseline), text);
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
