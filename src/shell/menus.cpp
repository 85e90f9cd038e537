/*
 * Holds the fixed table of the faces' menu commands and the lookups into it. Each row gives the
 * command, its item name, a caption with an ampersand before the access key, the parent menu, and
 * up to three shortcuts. It then gives the setting the item toggles or nullptr, a flag, and the
 * faces it appears on.
 */
#include "shell/menus.h"

namespace brisko::shell {

namespace {

// Rows fill their unused shortcut slots with this; a Shortcut may also name one face, as F11 and
// Alt+Return do for the desktop.
constexpr Shortcut None{};

// F11 is the browser's own full screen; a page cannot take it.
constexpr MenuCommand kItems[] = {
    {Command::OpenReplay, "openReplay", "&Open Replay...", "mnuFile", {None, None, None}, nullptr, true, kDesktop},
    {Command::Sound, "mnuSound", "&Sound", "mnuView", {Shortcut{"Ctrl+M"}, None, None}, "sound", false, kBothFaces},
    {Command::SmoothWalking, "mnuSmoothWalking", "Smooth &Walking", "mnuView", {None, None, None}, "smoothWalking",
     true, kBothFaces},
    {Command::PauseWhenAway, "mnuPauseWhenAway", "&Pause When Away", "mnuView", {None, None, None},
     "pauseWhenAway", false, kBothFaces},
    {Command::ZoomIn, "mnuZoomIn", "Zoom &In", "mnuView", {Shortcut{"Ctrl++"}, Shortcut{"Ctrl+="}, None}, nullptr,
     true, kBothFaces},
    {Command::ZoomOut, "mnuZoomOut", "Zoom &Out", "mnuView", {Shortcut{"Ctrl+-"}, None, None}, nullptr, false,
     kBothFaces},
    {Command::ActualSize, "mnuActualSize", "&Actual Size", "mnuView", {Shortcut{"Ctrl+0"}, None, None}, nullptr,
     false, kBothFaces},
    {Command::WholeZoomOnly, "mnuWholeZoomOnly", "W&hole Zoom Only", "mnuView", {None, None, None}, "wholeZoomOnly",
     false, kBothFaces},
    {Command::FullScreen, "mnuFullScreen", "&Full Screen", "mnuView",
     {Shortcut{"F11", kDesktop}, Shortcut{"Alt+Enter"}, Shortcut{"Alt+Return", kDesktop}}, "fullScreen", false,
     kBothFaces},
    {Command::Controls, "mnuControls", "&Controls...", "mnuView", {None, None, None}, nullptr, true, kBothFaces},
    {Command::TouchControls, "mnuTouchControls", "&Touch Controls", "mnuView", {None, None, None},
     "touchControls", false, kBrowser},
    // The game kept when the player left (shell/extras.h).
    {Command::Continue, "mnuContinue", "&Continue", "mnuFile", {None, None, None}, nullptr, true, kBothFaces},
    {Command::Rewind, "mnuRewind", "&Rewind", "mnuView", {None, None, None}, "rewind", true, kBothFaces},
    {Command::LevelTimer, "mnuLevelTimer", "Level &Timer", "mnuView", {None, None, None}, "levelTimer", false,
     kBothFaces},
    {Command::Ghost, "mnuGhost", "&Ghost", "mnuOptions", {None, None, None}, "ghost", true, kBothFaces},
    {Command::BestScores, "mnuBestScores", "&Best Scores", "mnuInfo", {None, None, None}, nullptr, true, kBothFaces},
};

}  // namespace

// The whole table, in the order it is written.
std::span<const MenuCommand> FaceMenuItems() { return kItems; }

// A linear scan returning the first row for c, or nullptr when c has no row.
const MenuCommand* FindMenuCommand(Command c) {
    for (const MenuCommand& m : kItems)
        if (m.command == c) return &m;
    return nullptr;
}

}  // namespace brisko::shell
