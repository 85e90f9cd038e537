#include "desktop/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <algorithm>
#include <optional>

namespace brisko::desktop {

namespace {

const QString kSound = QStringLiteral("sound");
const QString kSmoothWalking = QStringLiteral("smoothWalking");
const QString kPauseWhenAway = QStringLiteral("pauseWhenAway");
const QString kZoom = QStringLiteral("zoom");
const QString kFullScreen = QStringLiteral("fullScreen");
const QString kLevelsReached = QStringLiteral("levelsReached");

// QSettings writes booleans as "true" and "false"; anything else is not one.
std::optional<bool> ReadBool(const QSettings& s, const QString& key, QStringList& bad) {
    if (!s.contains(key)) return std::nullopt;
    const QString v = s.value(key).toString().trimmed().toLower();
    if (v == QLatin1String("true")) return true;
    if (v == QLatin1String("false")) return false;
    bad << key;
    return std::nullopt;
}

std::optional<int> ReadInt(const QSettings& s, const QString& key, int lo, int hi, QStringList& bad) {
    if (!s.contains(key)) return std::nullopt;
    bool ok = false;
    const int v = s.value(key).toString().trimmed().toInt(&ok);
    if (ok && v >= lo && v <= hi) return v;
    bad << key;
    return std::nullopt;
}

// A list of level numbers: "2, 3, 7" (QSettings writes a list as "2, 3, 7"
// and one value alone as "2").
std::optional<std::set<int>> ReadLevels(const QSettings& s, const QString& key, QStringList& bad) {
    if (!s.contains(key)) return std::nullopt;
    const QVariant v = s.value(key);
    const QStringList parts = v.typeId() == QMetaType::QStringList ? v.toStringList() : v.toString().split(u',');
    std::set<int> levels;
    for (const QString& part : parts) {
        if (part.trimmed().isEmpty()) continue;
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok || n < Settings::kFirstJump || n > Settings::kLastJump) {
            bad << key;
            return std::nullopt;
        }
        levels.insert(n);
    }
    return levels;
}

// QSettings reads past what it cannot make sense of; a file with lines that
// are neither a [section], a key=value nor a comment, or that is not text,
// was not written by the game and is not trusted.
bool LooksLikeIni(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || f.size() > 64 * 1024) return false;
    const QByteArray bytes = f.readAll();
    if (bytes.contains('\0')) return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError()) return false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#') || line.contains(u'=')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) continue;
        return false;
    }
    return true;
}

}  // namespace

Settings::Settings() : Settings(UserFile()) {}

Settings::Settings(QString file) : file_(std::move(file)) { load(); }

QString Settings::UserFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/brisko/brisko.ini");
}

void Settings::load() {
    const QFileInfo info(file_);
    if (!info.exists()) return;
    QSettings s(file_, QSettings::IniFormat);
    QStringList bad;
    if (!info.isFile() || !info.isReadable() || s.status() != QSettings::NoError || !LooksLikeIni(file_)) {
        qWarning("brisko: the settings in %s cannot be read; the game starts with its defaults",
                 qPrintable(QDir::toNativeSeparators(file_)));
        return;
    }
    if (auto v = ReadBool(s, kSound, bad)) sound_ = *v;
    if (auto v = ReadBool(s, kSmoothWalking, bad)) smoothWalking_ = *v;
    if (auto v = ReadBool(s, kPauseWhenAway, bad)) pauseWhenAway_ = *v;
    if (auto v = ReadInt(s, kZoom, 1, kLargestZoom, bad)) zoom_ = *v;
    if (auto v = ReadBool(s, kFullScreen, bad)) fullScreen_ = *v;
    if (auto v = ReadLevels(s, kLevelsReached, bad)) levelsReached_ = *v;
    if (!bad.isEmpty())
        qWarning("brisko: the settings in %s make no sense for %s; the defaults stand for them",
                 qPrintable(QDir::toNativeSeparators(file_)), qPrintable(bad.join(QLatin1String(", "))));
}

void Settings::setSound(bool on) { change(sound_, on); }

void Settings::setSmoothWalking(bool on) { change(smoothWalking_, on); }

void Settings::setPauseWhenAway(bool on) { change(pauseWhenAway_, on); }

void Settings::setZoom(int zoom) {
    zoom = std::clamp(zoom, 1, kLargestZoom);
    change(zoom_, zoom);
}

void Settings::setFullScreen(bool on) { change(fullScreen_, on); }

bool Settings::flag(const std::string& name) const {
    if (name == "sound") return sound_;
    if (name == "smoothWalking") return smoothWalking_;
    if (name == "pauseWhenAway") return pauseWhenAway_;
    if (name == "fullScreen") return fullScreen_;
    return false;
}

void Settings::setFlag(const std::string& name, bool on) {
    if (name == "sound") setSound(on);
    if (name == "smoothWalking") setSmoothWalking(on);
    if (name == "pauseWhenAway") setPauseWhenAway(on);
    if (name == "fullScreen") setFullScreen(on);
}

void Settings::addLevelsReached(const std::set<int>& levels) {
    const std::size_t before = levelsReached_.size();
    for (int n : levels)
        if (n >= kFirstJump && n <= kLastJump) levelsReached_.insert(n);
    if (levelsReached_.size() != before) save();
}

void Settings::save() {
    // QSettings writes the whole file anew to a temporary file and renames
    // it over the old one.
    QDir().mkpath(QFileInfo(file_).absolutePath());
    QSettings s(file_, QSettings::IniFormat);
    s.setAtomicSyncRequired(true);
    s.setValue(kSound, sound_);
    s.setValue(kSmoothWalking, smoothWalking_);
    s.setValue(kPauseWhenAway, pauseWhenAway_);
    if (zoom_ > 0) s.setValue(kZoom, zoom_);
    s.setValue(kFullScreen, fullScreen_);
    QStringList levels;
    for (int n : levelsReached_) levels << QString::number(n);
    s.setValue(kLevelsReached, levels.join(QLatin1String(",")));
    s.sync();
    if (s.status() != QSettings::NoError && !saveFailed_) {
        saveFailed_ = true;
        qWarning("brisko: the settings cannot be written to %s", qPrintable(QDir::toNativeSeparators(file_)));
    }
}

}  // namespace brisko::desktop
