/*
 * Builds the desktop settings on the shell's settings file, turns its messages into Qt warnings,
 * and checks at compile time that the shell's rows match this class's zoom and level limits.
 */
#include "desktop/settings.h"

#include <QtGlobal>

#include "files/files.h"

namespace brisko::desktop {

namespace {

constexpr const shell::SettingRow& Row(std::string_view name) {
    for (const shell::SettingRow& r : shell::kSettingRows)
        if (r.name == name) return r;
    // Reached only at compile time here, so a misspelt name fails the build.
    throw "no such setting";
}
static_assert(Row("zoom").hi == Settings::kLargestZoom);
static_assert(Row("levelsReached").lo == Settings::kFirstJump && Row("levelsReached").hi == Settings::kLastJump);

}  // namespace

Settings::Settings() : Settings(UserFile()) {}

Settings::Settings(QString file)
    : path_(std::move(file)),
      file_(std::make_unique<shell::SettingsFile>(
          path_.toStdString(), [](const std::string& message) { qWarning("%s", message.c_str()); })) {}

QString Settings::UserFile() {
    const std::string home = files::ConfigHome();
    // No configuration folder gives an empty path.
    return home.empty() ? QString() : QString::fromStdString(home + "/brisko/brisko.ini");
}

}  // namespace brisko::desktop
