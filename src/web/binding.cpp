// What the game's module offers the page (embind): the game as the page plays
// it (web/game.h) and the shell's tables and rules the page draws and
// builds its menus from, so the page restates none of them.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "shell/controls.h"
#include "shell/menus.h"
#include "shell/view.h"
#include "web/convert.h"
#include "web/game.h"

namespace brisko::web {
namespace {

using emscripten::val;

// Gives each shell::Command the name the page knows it by; a value outside the cases listed falls
// through to an empty name, which FaceMenuItems would then send as that item's command.
const char* CommandName(shell::Command c) {
    switch (c) {
        case shell::Command::Sound:
            return "sound";
        case shell::Command::SmoothWalking:
            return "smoothWalking";
        case shell::Command::PauseWhenAway:
            return "pauseWhenAway";
        case shell::Command::ZoomIn:
            return "zoomIn";
        case shell::Command::ZoomOut:
            return "zoomOut";
        case shell::Command::ActualSize:
            return "actualSize";
        case shell::Command::FullScreen:
            return "fullScreen";
        case shell::Command::OpenReplay:
            return "openReplay";
        case shell::Command::WholeZoomOnly:
            return "wholeZoomOnly";
        case shell::Command::Controls:
            return "controls";
        case shell::Command::TouchControls:
            return "touchControls";
        case shell::Command::Continue:
            return "continue";
        case shell::Command::Rewind:
            return "rewind";
        case shell::Command::LevelTimer:
            return "levelTimer";
        case shell::Command::Ghost:
            return "ghost";
        case shell::Command::BestScores:
            return "bestScores";
    }
    return "";
}

const char* PadButtonName(shell::PadButton b) {
    // The table is read by the button's numeric value, so its entries have to stay in the order of
    // shell::PadButton's enumerators; a value past the last entry gives nullptr, and Actions
    // leaves such a button out. Game::padButton accepts only the first eleven names, so the page
    // can read "Other" here but never send it back.
    static constexpr const char* kNames[] = {"South", "East", "West", "North", "Back", "Guide",
                                             "Start", "Up",   "Down", "Left",  "Right", "LeftShoulder", "Other"};
    const auto i = static_cast<std::size_t>(b);
    return i < std::size(kNames) ? kNames[i] : nullptr;
}

// Every action of the controls: { name, caption, character, also (other
// characters that do the same), walks, keys (default keys by name), pad
// (pad buttons by name) }.
val Actions() {
    // Builds one plain object per action, in the order shell::Actions() gives them; each inner
    // list is filtered rather than copied whole, so an empty slot never reaches the page.
    val list = val::array();
    for (const shell::ActionInfo& a : shell::Actions()) {
        val also = val::array(), keys = val::array(), pad = val::array();
        // Zero codes are left out of also, so an action with none sends an empty array.
        for (std::int16_t c : a.alsoCodes)
            if (c != 0) also.call<void>("push", c);
        // Null entries among the default keys are skipped.
        for (const char* k : a.keys)
            if (k) keys.call<void>("push", std::string(k));
        for (shell::PadButton b : a.pad)
            if (const char* name = PadButtonName(b)) pad.call<void>("push", std::string(name));
        val v = val::object();
        v.set("name", std::string(a.name));
        v.set("caption", std::string(a.caption));
        // The character goes to the page as a number, the action's code, not as a string.
        v.set("character", a.code);
        v.set("also", also);
        v.set("walks", a.walks);
        v.set("keys", keys);
        v.set("pad", pad);
        list.call<void>("push", v);
    }
    return list;
}

// The page's own menu items, in their order: { command, name, caption, menu,
// shortcuts (the first is the one the menu shows), setting (a tick box shows
// it; null for none), separatorBefore }.
val FaceMenuItems() {
    val list = val::array();
    // Only items whose faces include the browser are sent, and each keeps its place in the shell's
    // order.
    for (const shell::MenuCommand& m : shell::FaceMenuItems()) {
        if (!(m.faces & shell::kBrowser)) continue;
        val shortcuts = val::array();
        for (const shell::Shortcut& s : m.shortcuts)
            if (s.keys && (s.faces & shell::kBrowser)) shortcuts.call<void>("push", std::string(s.keys));
        val v = val::object();
        v.set("command", std::string(CommandName(m.command)));
        v.set("name", std::string(m.name));
        v.set("caption", std::string(m.caption));
        v.set("menu", std::string(m.menu));
        v.set("shortcuts", shortcuts);
        // JavaScript null rather than a string marks an item with no setting.
        v.set("setting", m.setting ? val(std::string(m.setting)) : val::null());
        v.set("separatorBefore", m.separatorBefore);
        list.call<void>("push", v);
    }
    return list;
}

// The View menu: its name, its caption and the game's menu it comes before.
val ViewMenu() {
    val v = val::object();
    v.set("name", std::string(shell::kViewMenu));
    v.set("caption", std::string(shell::kViewCaption));
    v.set("before", std::string(shell::kViewMenuBefore));
    return v;
}

// The fit rule (shell/view.h): { scale, draw, x, y, w, h } for a scene of
// sceneW x sceneH in an area of availW x availH.
val FitScene(int availW, int availH, int sceneW, int sceneH, bool wholeOnly) {
    // Flattens the shell's Fit into scale, draw and the placed rectangle's four numbers, so the
    // page does no fitting of its own.
    const shell::Fit f = shell::FitScene({availW, availH}, {sceneW, sceneH}, wholeOnly);
    val v = val::object();
    v.set("scale", f.scale);
    v.set("draw", f.draw);
    v.set("x", f.place.x);
    v.set("y", f.place.y);
    v.set("w", f.place.w);
    v.set("h", f.place.h);
    return v;
}

// The largest whole zoom of the scene that fits the area, as shell::WholeZoomThatFits decides it.
int WholeZoomThatFits(int availW, int availH, int sceneW, int sceneH) {
    return shell::WholeZoomThatFits({availW, availH}, {sceneW, sceneH});
}

// The presets of the controls: { name, caption } each.
val Presets() {
    val list = val::array();
    for (const shell::PresetInfo& p : shell::Presets()) {
        val v = val::object();
        v.set("name", std::string(p.name));
        v.set("caption", std::string(p.caption));
        list.call<void>("push", v);
    }
    return list;
}

// Thin wrappers, so the page captions and checks key names by the shell's own table.
std::string KeyCaption(const std::string& key) { return shell::KeyCaption(key); }
bool KnownKey(const std::string& key) { return shell::KnownKey(key); }

// Constants are handed out through functions, since these bindings register functions only.
int LargestZoom() { return shell::kLargestZoom; }

std::string BackgroundPicture() { return shell::kBackgroundPicture; }

// Turns a size in twips into the drawing area's pixel size by shell::DrawingArea, returned as { w,
// h }.
val DrawingArea(float widthTwips, float heightTwips) {
    const shell::Size s = shell::DrawingArea(widthTwips, heightTwips);
    val v = val::object();
    v.set("w", s.w);
    v.set("h", s.h);
    return v;
}

// A label's lines for a width, `measure(text)` giving a line's width.
val WrapLines(const std::string& text, double width, val measure) {
    val lines = val::array();
    // A measure that is not a function yields an empty array, and the shell is never asked to
    // wrap.
    if (measure.typeOf().as<std::string>() != "function") return lines;
    const auto measured = [&measure](const std::string& t) {
        const val w = measure(t);
        // A result that is not a number counts as width 0, so as<double> is only applied to
        // numbers.
        return w.typeOf().as<std::string>() == "number" ? w.as<double>() : 0.0;
    };
    for (const std::string& line : shell::WrapLines(text, width, measured)) lines.call<void>("push", line);
    return lines;
}

// A read-out's inner area and the baseline of its digits (shell/view.h).
val LayOutTextBox(double x, double y, double w, double h, double capHeight, double deviceScale) {
    // The box's four numbers pass through ToPixel first: NaN or an infinity becomes 0 and the rest
    // is held within plus or minus 1,000,000; capHeight and deviceScale go on as given.
    const shell::TextBoxLayout l =
        shell::LayOutTextBox({ToPixel(x), ToPixel(y), ToPixel(w), ToPixel(h)}, capHeight, deviceScale);
    val v = val::object();
    v.set("left", l.left);
    v.set("top", l.top);
    v.set("width", l.width);
    v.set("height", l.height);
    v.set("baseline", l.baseline);
    return v;
}

}  // namespace
}  // namespace brisko::web

// Registers the free functions under the names the page calls them by on the module.
EMSCRIPTEN_BINDINGS(brisko_tables) {
    using namespace brisko::web;
    emscripten::function("actions", &Actions);
    emscripten::function("faceMenuItems", &FaceMenuItems);
    emscripten::function("viewMenu", &ViewMenu);
    emscripten::function("largestZoom", &LargestZoom);
    emscripten::function("fitScene", &FitScene);
    emscripten::function("wholeZoomThatFits", &WholeZoomThatFits);
    emscripten::function("presets", &Presets);
    emscripten::function("keyCaption", &KeyCaption);
    emscripten::function("knownKey", &KnownKey);
    emscripten::function("backgroundPicture", &BackgroundPicture);
    emscripten::function("drawingArea", &DrawingArea);
    emscripten::function("wrapLines", &WrapLines);
    emscripten::function("layOutTextBox", &LayOutTextBox);
}

EMSCRIPTEN_BINDINGS(brisko_game) {
    using brisko::web::Game;
    // Game is built from the page's host object, whose callbacks it calls; each name the page uses
    // maps to the member of the same name, and only the members listed here can be called from
    // JavaScript.
    emscripten::class_<Game>("Game")
        .constructor<emscripten::val>()
        .function("start", &Game::start)
        .function("quit", &Game::quit)
        .function("wake", &Game::wake)
        .function("plan", &Game::plan)
        .function("setRunning", &Game::setRunning)
        .function("setMenuOpen", &Game::setMenuOpen)
        .function("pressKey", &Game::pressKey)
        .function("releaseKey", &Game::releaseKey)
        .function("releaseAllKeys", &Game::releaseAllKeys)
        .function("mouseDown", &Game::mouseDown)
        .function("mouseUp", &Game::mouseUp)
        .function("pressed", &Game::pressed)
        .function("chooseMenu", &Game::chooseMenu)
        .function("playerLeft", &Game::playerLeft)
        .function("setSmoothWalking", &Game::setSmoothWalking)
        .function("smoothWalking", &Game::smoothWalking)
        .function("setPauseWhenAway", &Game::setPauseWhenAway)
        .function("pauseWhenAway", &Game::pauseWhenAway)
        .function("loadSettings", &Game::loadSettings)
        .function("settingsText", &Game::settingsText)
        .function("setting", &Game::setting)
        .function("setSetting", &Game::setSetting)
        .function("keysOf", &Game::keysOf)
        .function("bindKey", &Game::bindKey)
        .function("usePreset", &Game::usePreset)
        .function("pressAction", &Game::pressAction)
        .function("padButton", &Game::padButton)
        .function("padAxis", &Game::padAxis)
        .function("padGone", &Game::padGone)
        .function("offerLevels", &Game::offerLevels)
        .function("levelsOffered", &Game::levelsOffered)
        .function("setExtra", &Game::setExtra)
        .function("canContinue", &Game::canContinue)
        .function("continueGame", &Game::continueGame)
        .function("leaving", &Game::leaving)
        .function("rewinding", &Game::rewinding)
        .function("bestScores", &Game::bestScores)
        .function("extraLines", &Game::extraLines)
        .function("ghost", &Game::ghost)
        .function("inPlay", &Game::inPlay)
        .function("nextShown", &Game::nextShown)
        .function("menuVersion", &Game::menuVersion)
        .function("menus", &Game::menus)
        .function("objectCount", &Game::objectCount)
        .function("look", &Game::look)
        .function("caption", &Game::caption)
        .function("text", &Game::text)
        .function("rects", &Game::rects)
        .function("takeDamage", &Game::takeDamage)
        .function("toPaint", &Game::toPaint)
        .function("damaged", &Game::damaged)
        .function("paintList", &Game::paintList)
        .function("cover", &Game::cover)
        .function("titleLine", &Game::titleLine)
        .function("buttonAt", &Game::buttonAt)
        .function("area", &Game::area)
        .function("zoomThatFits", &Game::zoomThatFits)
        .function("pictureLoaded", &Game::pictureLoaded);
}
