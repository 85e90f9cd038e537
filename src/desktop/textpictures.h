// Large text, drawn once and copied after.
//
// Qt keeps the glyphs it draws in a cache only while they are smaller than
// 64 screen pixels; larger text (the read-outs' digits from 4x up, PAUSE and
// the level titles at any zoom) it draws as outlines, filled anew at every
// paint: most of a whole frame's time at large zooms. A TextPictures keeps
// each such text as a picture of its own, made once by Qt exactly as it
// would draw it there, and copies it at every paint after. Smaller text goes
// straight to Qt, whose own cache serves it.
#pragma once

#include <QCache>
#include <QImage>
#include <QPointF>
#include <QString>

class QPainter;

namespace brisko::desktop {

class TextPictures {
  public:
    // The most the pictures kept may take, in bytes; a text whose picture
    // alone is larger is drawn by Qt each time.
    explicit TextPictures(qint64 maxBytes = 32LL << 20);

    // Draws `text` as p.drawText(baseline, text) would, with the painter's
    // font and pen.
    void draw(QPainter& p, QPointF baseline, const QString& text);

    // How many pictures are kept (for tests).
    int kept() const { return static_cast<int>(pictures_.size()); }

    // Glyphs from this many screen pixels up are not in Qt's cache.
    static constexpr qreal kLargeGlyph = 64;

  private:
    struct Picture {
        QImage image;
        QPoint offset;  // from the screen pixel the baseline starts in to the picture's top-left
    };
    QCache<QString, Picture> pictures_;
};

}  // namespace brisko::desktop
