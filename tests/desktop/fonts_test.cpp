// The read-outs and labels ask for "Times New Roman"; on a Debian desktop that
// must come out in its metric-compatible free serif, not in a sans fallback.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include "shell/view.h"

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

// The game's faces name the page's cut face first: the desktop has no such
// face and must come to Liberation Serif, not to fontconfig's stand-in.
TEST(Fonts, TheFacesListFindsLiberationSerifOnTheDesktop) {
    const brisko::shell::Face face = brisko::shell::FaceOf({"MS Serif", 22.5f, false, false});
    QStringList families;
    for (const std::string& f : face.families) families << QString::fromStdString(f);
    QFont font(families.front());
    font.setFamilies(families);
    EXPECT_EQ(QFontInfo(font).family(), "Liberation Serif");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
