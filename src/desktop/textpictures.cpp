#include "desktop/textpictures.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QStringList>
#include <cmath>
#include <memory>

namespace brisko::desktop {

TextPictures::TextPictures(qint64 maxBytes) : pictures_(maxBytes) {}

void TextPictures::draw(QPainter& p, QPointF baseline, const QString& text) {
    const QTransform world = p.transform();
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QFont& font = p.font();
    // Screen pixels per unit of the painter, the same across and down.
    const qreal scale = world.m11() * dpr;
    const bool plain = world.type() <= QTransform::TxScale && world.m11() == world.m22() && scale > 0;
    if (!plain || text.isEmpty() || font.pixelSize() <= 0 || font.pixelSize() * scale < kLargeGlyph) {
        p.drawText(baseline, text);
        return;
    }
    // Where the baseline starts on the screen.
    const QPointF screen = world.map(baseline) * dpr;
    const QPoint pixel(static_cast<int>(std::floor(screen.x())), static_cast<int>(std::floor(screen.y())));
    // Qt places glyphs by where the text is drawn in the painter's units,
    // not only by the screen pixel: a picture is for one place, as the
    // game's texts stand still.
    const QColor ink = p.pen().color();
    const auto number = [](qreal v) { return QString::number(v, 'g', 17); };
    const QString key = QStringList{font.key(),
                                    number(world.m11()),
                                    number(world.dx()),
                                    number(world.dy()),
                                    number(dpr),
                                    number(baseline.x()),
                                    number(baseline.y()),
                                    QString::number(ink.rgba()),
                                    QString::number(static_cast<int>(p.renderHints())),
                                    text}
                            .join(QChar(0x1f));
    Picture* pic = pictures_.object(key);
    if (!pic) {
        // The ink's box, with room for italic overhang and antialiasing.
        const QFontMetricsF m(font);
        const qreal em = m.height();
        const QRectF inked = m.boundingRect(text).united(QRectF(0, -m.ascent(), m.horizontalAdvance(text), m.height()));
        const QRectF box = inked.adjusted(-em / 2, -em / 4, em / 2, em / 4);
        const QPoint offset(static_cast<int>(std::ceil(-box.left() * scale)),
                            static_cast<int>(std::ceil(-box.top() * scale)));
        const QSize size(static_cast<int>(std::ceil(box.width() * scale)) + 2,
                         static_cast<int>(std::ceil(box.height() * scale)) + 2);
        const qint64 bytes = static_cast<qint64>(size.width()) * size.height() * 4;
        if (bytes > pictures_.maxCost()) {
            p.drawText(baseline, text);
            return;
        }
        auto made = std::make_unique<Picture>();
        made->image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        made->image.setDevicePixelRatio(dpr);
        made->image.fill(Qt::transparent);
        made->offset = -offset;
        {
            // Painted as on the screen, density and all, moved by whole
            // screen pixels.
            QPainter q(&made->image);
            q.setRenderHints(p.renderHints());
            const QPoint move = offset - pixel;
            q.setWorldTransform(world * QTransform::fromTranslate(move.x() / dpr, move.y() / dpr));
            q.setFont(font);
            q.setPen(p.pen());
            q.drawText(baseline, text);
        }
        made->image.setDevicePixelRatio(1);
        pic = made.get();
        pictures_.insert(key, made.release(), bytes);
    }
    // Copied pixel for pixel: the picture's pixels are the screen's.
    p.save();
    p.setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
    p.drawImage(pixel + pic->offset, pic->image);
    p.restore();
}

}  // namespace brisko::desktop
