// Every picture the game loads: present, decodable by Qt, of the size the scene
// objects are laid out for, and transparent or opaque as the drawing relies on.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <ostream>
#include <string>

#ifndef BRISKO_ASSETS_DIR
#error "BRISKO_ASSETS_DIR must name the assets/ source directory"
#endif

namespace {

enum class Alpha { Transparent, Opaque };

struct Picture {
    const char* file;
    int width;
    int height;
    Alpha alpha;
};

void PrintTo(const Picture& p, std::ostream* os) { *os << p.file; }

constexpr Alpha T = Alpha::Transparent;
constexpr Alpha O = Alpha::Opaque;

const Picture kPictures[] = {
    {"pictitle.jpg", 839, 624, O},   {"intro.jpg", 411, 488, O},      {"picempty.jpg", 598, 369, O},
    {"gameover.jpg", 680, 604, O},   {"end1.jpg", 499, 479, O},       {"end2.jpg", 498, 475, O},
    {"end3.jpg", 498, 475, O},       {"frmBrisko.jpg", 45, 46, O},    {"brisko.ico", 46, 48, T},
    {"brisko.gif", 45, 48, T},       {"briskoright.gif", 45, 48, T},  {"briskoleft.gif", 45, 48, T},
    {"briskojright.gif", 45, 48, T}, {"briskojleft.gif", 45, 48, T},  {"briskoup.gif", 45, 48, T},
    {"briskodead.gif", 65, 32, T},   {"bunnys0.gif", 177, 223, O},    {"bunnys.gif", 41, 42, T},
    {"bunnysleft.gif", 41, 42, T},   {"bunnysright.gif", 41, 42, T},  {"bunnysdead.gif", 41, 42, T},
    {"bunnyz.bmp", 41, 42, O},       {"bunnyzleft.gif", 41, 42, T},   {"bunnyzright.gif", 41, 42, T},
    {"bunnyzfleft.gif", 41, 42, T},  {"bunnyzfright.gif", 41, 42, T}, {"bunnyzdead.gif", 41, 42, T},
    {"acorn.gif", 13, 13, T},        {"acorn2.gif", 13, 13, T},       {"acorn3.gif", 13, 13, T},
    {"acorn4.gif", 13, 13, T},       {"switch0.gif", 39, 50, O},      {"switchn.gif", 39, 50, O},
    {"sixpack.gif", 64, 57, O},      {"blood.gif", 64, 57, T},
};

QString pathOf(const char* file) { return QStringLiteral(BRISKO_ASSETS_DIR "/") + QString::fromLatin1(file); }

struct AlphaCount {
    long clear = 0;    // alpha 0
    long partial = 0;  // alpha strictly between 0 and 255
    long solid = 0;    // alpha 255
};

AlphaCount countAlpha(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    AlphaCount n;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const int a = qAlpha(line[x]);
            if (a == 0)
                ++n.clear;
            else if (a == 255)
                ++n.solid;
            else
                ++n.partial;
        }
    }
    return n;
}

class AssetTest : public ::testing::TestWithParam<Picture> {};

TEST_P(AssetTest, DecodesAtItsSizeWithTheRightTransparency) {
    const Picture& p = GetParam();
    const QString path = pathOf(p.file);
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString() << " is missing";

    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();  // sniffed from the content
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << p.file << ": " << reader.errorString().toStdString();
    EXPECT_EQ(image.width(), p.width) << p.file;
    EXPECT_EQ(image.height(), p.height) << p.file;

    // The format must be what the name promises: the game relies on GIF colour-key
    // transparency, JPEG for the story pictures and so on.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    const QByteArray expected = suffix == "jpg" ? QByteArray("jpeg") : suffix;
    EXPECT_EQ(format, expected) << p.file;

    const AlphaCount n = countAlpha(image);
    if (p.alpha == Alpha::Opaque) {
        EXPECT_EQ(n.clear + n.partial, 0) << p.file << " has see-through pixels";
    } else {
        EXPECT_GT(n.clear, 0) << p.file << " has no transparent background";
        EXPECT_GT(n.solid, 0) << p.file << " is entirely transparent";
        // A sprite's background is either fully there or fully gone.
        if (suffix == "gif") {
            EXPECT_EQ(n.partial, 0) << p.file;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, AssetTest, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<Picture>& param) {
                             std::string name = param.param.file;
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return name;
                         });

// The left-facing and right-facing costumes must really be different pictures,
// and the four spin frames of an acorn must all differ: a copy slipped in by mistake
// would make a bunny moonwalk or an acorn stop spinning.
TEST(AssetPairs, FacingAndSpinFramesDiffer) {
    const char* groups[][4] = {
        {"briskoright.gif", "briskoleft.gif", nullptr, nullptr},
        {"briskojright.gif", "briskojleft.gif", nullptr, nullptr},
        {"bunnysleft.gif", "bunnysright.gif", nullptr, nullptr},
        {"bunnyzleft.gif", "bunnyzright.gif", nullptr, nullptr},
        {"bunnyzfleft.gif", "bunnyzfright.gif", nullptr, nullptr},
        {"acorn.gif", "acorn2.gif", "acorn3.gif", "acorn4.gif"},
    };
    for (const auto& group : groups) {
        for (int i = 0; i < 4 && group[i]; ++i) {
            for (int j = i + 1; j < 4 && group[j]; ++j) {
                const QImage a = QImage(pathOf(group[i])).convertToFormat(QImage::Format_ARGB32);
                const QImage b = QImage(pathOf(group[j])).convertToFormat(QImage::Format_ARGB32);
                ASSERT_FALSE(a.isNull() || b.isNull()) << group[i] << " / " << group[j];
                EXPECT_NE(a, b) << group[i] << " and " << group[j] << " are the same picture";
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
