// The menu items the faces add beside the game's own menus: the View menu
// (between Options and Information, as on every face) and the few commands
// a face adds to the game's menus. One table says what each item is called,
// its shortcuts, whether it carries a tick and which setting that tick shows,
// and the command it gives; the desktop builds its actions from it and the
// page its HTML menus.
//
// A new item is one row here, the command's case in each face that carries it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace brisko::shell {

// What a face's menu item does. A tick box flips its setting; each face
// then applies the setting (Sound mutes its sound, Smooth Walking the held
// keys...).
enum class Command {
    Sound,
    SmoothWalking,
    PauseWhenAway,
    ZoomIn,
    ZoomOut,
    ActualSize,
    FullScreen,
    OpenReplay,
    WholeZoomOnly,
    Controls,
    TouchControls,
    Continue,
    Rewind,
    LevelTimer,
    Ghost,
    BestScores,
};

// Which faces carry an item or a shortcut.
enum Faces : std::uint8_t { kDesktop = 1, kBrowser = 2, kBothFaces = kDesktop | kBrowser };

struct Shortcut {
    const char* keys = nullptr;  // as the menus write them: "Ctrl+M", "Ctrl++", "F11", "Alt+Enter"
    Faces faces = kBothFaces;
};

struct MenuCommand {
    Command command;
    const char* name;     // "mnuSound"; the face's own items are named like the game's
    const char* caption;  // with its access key: "&Sound"
    const char* menu;     // the menu it goes in, by name: "mnuView", "mnuFile"
    std::array<Shortcut, 3> shortcuts;  // the first is the one the menu shows
    const char* setting;  // a tick box shows this setting (shell/settings.h); nullptr: no tick
    bool separatorBefore;
    Faces faces;
};

// The View menu: its name and caption, and the game menu it comes before.
inline constexpr const char* kViewMenu = "mnuView";
inline constexpr const char* kViewCaption = "&View";
inline constexpr const char* kViewMenuBefore = "mnuInfo";

// Every item, in the order it shows in its menu.
std::span<const MenuCommand> FaceMenuItems();
const MenuCommand* FindMenuCommand(Command c);

}  // namespace brisko::shell
