// The read-outs and labels ask for "Times New Roman"; on a Debian desktop that
// must come out in its metric-compatible free serif, not in a sans fallback.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QPainter>

namespace {

QImage Render(const QFont& font) {
    QImage img(240, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(img.rect(), Qt::AlignCenter, "NUTS: 69 LEVEL");
    return img;
}

QFont Bold(const char* family) {
    QFont f(family);
    f.setPointSizeF(15.75);
    f.setBold(true);
    return f;
}

TEST(Fonts, TimesNewRomanResolvesToLiberationSerif) {
    const QFont times = Bold("Times New Roman");
    EXPECT_EQ(QFontInfo(times).family(), "Liberation Serif");
    const QImage label = Render(times);
    EXPECT_EQ(label, Render(Bold("Liberation Serif"))) << "the label is drawn in the serif face";
    EXPECT_NE(label, Render(Bold("DejaVu Sans"))) << "and not in a sans fallback";
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
