/*
 * Stands between the page's JavaScript and the game: a Game owns the session, a view of its scene
 * and the extras, and calls the page back through optional functions on its host object. Keys,
 * mouse, touch actions and pad events become key ids and game characters for the session. Changes
 * come out as damage: collectDamage gathers the view's dirty places and the extras' moved lines
 * into damage_, and takeDamage or paintList hand it to the page and clear it. Settings live in
 * settings_ and reach the session and extras through applySettings after every change. The page
 * names objects by their index in the scene's list, fixed once in index_.
 */
#include "web/game.h"

#include <emscripten/bind.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "web/convert.h"

namespace brisko::web {

using emscripten::val;
using forms::SceneObject;

namespace {

// Past this many places the page is asked to paint the whole drawing area.
constexpr std::size_t kMostDamage = 256;

// Any kind not listed is reported as "Sprite".
const char* KindName(forms::Kind k) {
    switch (k) {
        case forms::Kind::Sprite:
            return "Sprite";
        case forms::Kind::Shape:
            return "Shape";
        case forms::Kind::Label:
            return "Label";
        case forms::Kind::TextBox:
            return "TextBox";
        case forms::Kind::Button:
            return "Button";
        case forms::Kind::PicturePanel:
            return "PicturePanel";
    }
    return "Sprite";
}

// A colour as CSS writes it, #rrggbb, in lower- or upper-case digits.
std::string CssColour(forms::Rgb rgb, bool upper = false) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out = "#000000";
    // Writes the digits from the last place back, taking the low four bits each time and shifting
    // right: 0x12AB3F gives 'F' at place 6, then 3, B, A, 2 and 1 at place 1, so "#12ab3f". Only
    // six digits are read, so bits above the 24th are dropped.
    for (int i = 6; i >= 1; --i, rgb >>= 4) out[static_cast<std::size_t>(i)] = digits[rgb & 0xFu];
    return out;
}

// Turns the font into { families, pixels, bold, italic } by shell::FaceOf, families as an array in
// the shell's order.
val FaceOf(const forms::Font& font) {
    const shell::Face face = shell::FaceOf(font);
    val families = val::array();
    for (const std::string& f : face.families) families.call<void>("push", f);
    val v = val::object();
    v.set("families", families);
    v.set("pixels", face.pixels);
    v.set("bold", face.bold);
    v.set("italic", face.italic);
    return v;
}

// Four ints x, y, w, h: the layout every rectangle in this file's Int32Arrays uses.
void PushRect(std::vector<int>& out, const shell::PixelRect& r) {
    out.insert(out.end(), {r.x, r.y, r.w, r.h});
}

// True only when host is an object and that member is a function; every call to the page goes
// through this test, so an absent callback is simply skipped.
bool Callable(const val& host, const char* name) {
    return host.typeOf().as<std::string>() == "object" && host[name].typeOf().as<std::string>() == "function";
}

// The page's keeping of the extras' texts (local storage).
shell::Keeper PageKeeper(val host) {
    // Each lambda holds its own val for host. With no keepRead, or a result that is not a string,
    // read gives nullopt; with no keepWrite or a non-string result, write gives an empty string;
    // with no keepAside, putAside gives true.
    shell::Keeper k;
    k.read = [host](const std::string& name, std::string*) -> std::optional<std::string> {
        if (!Callable(host, "keepRead")) return std::nullopt;
        const val v = host.call<val>("keepRead", name);
        if (v.typeOf().as<std::string>() != "string") return std::nullopt;
        return v.as<std::string>();
    };
    k.write = [host](const std::string& name, const std::string& text) {
        if (!Callable(host, "keepWrite")) return std::string();
        const val v = host.call<val>("keepWrite", name, text);
        return v.typeOf().as<std::string>() == "string" ? v.as<std::string>() : std::string();
    };
    k.remove = [host](const std::string& name) {
        if (Callable(host, "keepRemove")) host.call<void>("keepRemove", name);
    };
    k.putAside = [host](const std::string& name) {
        if (!Callable(host, "keepAside")) return true;
        return host.call<val>("keepAside", name).as<bool>();
    };
    return k;
}

// Empty when the page has no today callback or it returns something other than a string.
std::string Today(const val& host) {
    if (!Callable(host, "today")) return {};
    const val v = host.call<val>("today");
    return v.typeOf().as<std::string>() == "string" ? v.as<std::string>() : std::string();
}

}  // namespace

Game::Game(val host)
    : host_(std::move(host)),
      session_(*this),
      view_(session_.game().scene,
            [this](const std::string& name, const shell::PixelRect&) -> std::optional<shell::PictureInfo> {
                // The rectangle argument is not used; a picture the page has not yet reported
                // through pictureLoaded gives nullopt.
                const auto it = pictures_.find(name);
                if (it == pictures_.end()) return std::nullopt;
                return it->second;
            }) {
    // The page's wall clock: the browser's performance.now(), read straight.
    session_.clock().setWallClock([] { return static_cast<std::int64_t>(emscripten_get_now()); });
    // index_ is built once here from the scene's list; indexOf answers -1 for any object not in
    // the list at this point.
    for (std::size_t i = 0; i < objects().size(); ++i) index_[objects()[i]] = static_cast<int>(i);
    // Changes hidden behind something opaque (the bunnies behind the title
    // card) are not painted, and do not keep the clock awake.
    view_.watchScene();
    // The extras' messages go to the page's msgBox with an empty caption, and their day comes from
    // the page's today callback.
    extras_ = std::make_unique<shell::Extras>(session_, PageKeeper(host_), [this] { return Today(host_); },
                                              [this](const std::string& m) { MsgBox(std::string(), m); });
    extras_->applySettings(settings_);
}

Game::~Game() = default;

// ---- The page's window system ----------------------------------------------

// Every callback is optional, and none may throw: an exception would leave
// the game halfway through a handler.
bool Game::hostHas(const char* name) const {
    // The same test as Callable, on the Game's own host.
    return host_.typeOf().as<std::string>() == "object" && host_[name].typeOf().as<std::string>() == "function";
}

void Game::MsgBox(const std::string& caption, const std::string& text) {
    if (hostHas("msgBox")) host_.call<void>("msgBox", caption, text);
}

void Game::Quit() {
    if (hostHas("quit")) host_.call<void>("quit");
}

void Game::SetWindowSize(float widthTwips, float heightTwips) {
    // The view takes the new size first, then the whole new area replaces any damage gathered
    // before, and only then is the page told.
    view_.setArea(shell::DrawingArea(widthTwips, heightTwips));
    damage_.assign(1, view_.areaRect());
    if (hostHas("setWindowSize")) host_.call<void>("setWindowSize", widthTwips, heightTwips);
}

void Game::Cue(std::string_view name) {
    if (hostHas("cue")) host_.call<void>("cue", std::string(name));
}

// ---- Time ------------------------------------------------------------------------

bool Game::wake() {
    // Hands collectDamage to the extras as the way to gather changes; its result tells whether
    // anything new was seen.
    return extras_->wake([this] { return collectDamage(); });
}

double Game::plan() {
    // Returns -1 when the extras plan no wake, otherwise the plan's `in` as a double.
    const auto wake = extras_->plan([this] { return view_.fullyCovered(); });
    return wake ? static_cast<double>(wake->in) : -1;
}

// ---- Inputs ------------------------------------------------------------------

int Game::keyId(const std::string& name) {
    // A keyboard has a few hundred keys; names past that share one id.
    constexpr std::size_t kMostKeys = 512;
    // A name keeps the id it first got: the first name seen is 1, the second 2. Once 512 names are
    // known, every new name gets 0 and they all share it.
    const auto it = keyIds_.find(name);
    if (it != keyIds_.end()) return it->second;
    if (keyIds_.size() >= kMostKeys) return 0;
    const int id = static_cast<int>(keyIds_.size()) + 1;
    keyIds_.emplace(name, id);
    return id;
}

val Game::pressKey(const std::string& name, const std::string& key, bool commandHeld, bool autoRepeat) {
    // keyId runs only when the key maps to a game character, since && stops first, so names that
    // never do use up none of the 512 ids. forGame tells whether there is a character, and taken
    // tells whether the session took the press.
    const auto code = shell::CharacterFor(session_.bindings(), name, OneCharacter(key), session_.nextShown(),
                                          commandHeld);
    val out = val::object();
    out.set("forGame", code.has_value());
    out.set("taken", code && session_.pressKey(keyId(name), *code, autoRepeat));
    return out;
}

// Unlike pressKey, this gives an id to any name, even one never pressed.
void Game::releaseKey(const std::string& name, bool autoRepeat) { session_.releaseKey(keyId(name), autoRepeat); }

bool Game::mouseDown(int x, int y) {
    // The button held before and the one held after are both damaged, so both redraw; the result
    // tells whether a button is held now.
    const SceneObject* before = session_.pressed();
    session_.mouseDown(view_.buttonAt(x, y));
    addDamage(before);
    addDamage(session_.pressed());
    return session_.pressed() != nullptr;
}

bool Game::mouseUp(int x, int y) {
    // Only the button held before is damaged, before the session handles the release; the
    // session's answer is passed on.
    const SceneObject* before = session_.pressed();
    addDamage(before);
    return session_.mouseUp(view_.buttonAt(x, y));
}

// ---- The player's comforts ---------------------------------------------------

void Game::offerLevels(const val& levels) {
    // Only finite whole numbers under a million in size are kept, and the set merges repeats: [3,
    // 3, 2.5, NaN, -1] gives {-1, 3}. Anything that is not an array offers an empty set.
    std::set<int> offered;
    for (double n : Numbers(levels))
        if (std::isfinite(n) && std::abs(n) < 1e6 && n == std::floor(n)) offered.insert(static_cast<int>(n));
    extras_->offerLevels(offered);
}

val Game::levelsOffered() const {
    // The levels go out in ascending order, as the set holds them.
    const std::set<int> levels = session_.levelsOffered();
    return TypedArray<int>("Int32Array", std::vector<int>(levels.begin(), levels.end()));
}

void Game::applySettings() {
    // extras_ is checked because it is made at the end of the constructor, after the session
    // exists.
    session_.applySettings(settings_);
    // Rewind, the level timer and the ghost follow the same settings.
    if (extras_) extras_->applySettings(settings_);
}

void Game::loadSettings(const std::string& text) {
    // Both the known values and the others are replaced wholesale, not merged, before being
    // applied.
    shell::ParsedSettings parsed = shell::ParseSettings(text);
    settings_ = std::move(parsed.values);
    otherSettings_ = std::move(parsed.others);
    applySettings();
}

// Unknown names and settings that are neither Bool nor Int give 0.
int Game::setting(const std::string& name) const {
    const shell::SettingRow* row = shell::FindSetting(name);
    if (!row || (row->type != shell::SettingType::Bool && row->type != shell::SettingType::Int)) return 0;
    return settings_.number(name);
}

void Game::setSetting(const std::string& name, int value) {
    const shell::SettingRow* row = shell::FindSetting(name);
    if (!row || (row->type != shell::SettingType::Bool && row->type != shell::SettingType::Int)) return;
    // A Bool is stored as 0 or 1, so 7 becomes 1; settings are applied only when setNumber returns
    // true.
    if (row->type == shell::SettingType::Bool) value = value != 0;
    if (settings_.setNumber(name, value)) applySettings();
}

val Game::keysOf(const std::string& action) const {
    // An empty array for an unknown action or one without a keys setting.
    val list = val::array();
    const shell::SettingRow* row = shell::FindSetting(shell::KeysSetting(action));
    if (!row || !shell::ActionNamed(action)) return list;
    for (const std::string& k : settings_.keys(row->name)) list.call<void>("push", k);
    return list;
}

// The bindings are the session's rule (a key does one action); the settings
// keep what they came to.
std::string Game::bindKey(const std::string& action, int slot, const std::string& key) {
    // Unknown actions, a slot outside 0 to kKeysPerAction - 1, or a non-empty key the shell does
    // not know give an empty string and change nothing; an empty key is let through to bind.
    const auto a = shell::ActionNamed(action);
    if (!a || slot < 0 || slot >= static_cast<int>(shell::kKeysPerAction) || (!key.empty() && !shell::KnownKey(key)))
        return "";
    shell::Bindings b = session_.bindings();
    // The warning is taken from a copy of the session's bindings before the change is made.
    const std::string warning = shell::RebindWarning(b, *a, key);
    b.bind(*a, static_cast<std::size_t>(slot), key);
    // Every action's keys are written back, not only this one's, so anything bind changes in other
    // actions reaches the settings too; applySettings then hands them to the session.
    for (const shell::ActionInfo& info : shell::Actions()) settings_.setKeys(shell::KeysSetting(info.name), b.keys(info.action));
    applySettings();
    return warning;
}

bool Game::usePreset(const std::string& name) {
    // The first preset whose name matches replaces every action's keys; with no match the settings
    // are untouched and false comes back.
    for (const shell::PresetInfo& p : shell::Presets()) {
        if (name != p.name) continue;
        const shell::Bindings b = shell::PresetBindings(p.preset);
        for (const shell::ActionInfo& info : shell::Actions())
            settings_.setKeys(shell::KeysSetting(info.name), b.keys(info.action));
        applySettings();
        return true;
    }
    return false;
}

// ---- Touch and pad ---------------------------------------------------------------

bool Game::pressAction(const std::string& action, bool down) {
    const auto a = shell::ActionNamed(action);
    if (!a) return false;
    // Ids of their own, between the keyboard's (1 and up) and the pads'.
    const int id = -100 - static_cast<int>(*a);
    if (!down) {
        session_.releaseKey(id, false);
        return true;
    }
    return session_.pressKey(id, shell::Info(*a).code, false);
}

void Game::padKeys(const std::vector<shell::PadMap::Key>& keys) {
    // The pad map's key changes are passed to the session in the order the map gives them.
    for (const shell::PadMap::Key& k : keys) {
        if (k.down)
            session_.pressKey(k.key, k.code, false);
        else
            session_.releaseKey(k.key, false);
    }
}

namespace {
// Pads 0 to 3 are accepted.
constexpr int kMostPads = 4;
std::optional<shell::PadButton> PadButtonNamed(const std::string& name) {
    // The position in this table is taken as the button's enum value, the same order as
    // PadButtonName's table in binding.cpp without "Other".
    static constexpr const char* kNames[] = {"South", "East", "West", "North", "Back", "Guide",
                                             "Start", "Up",   "Down", "Left",  "Right"};
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        if (name == kNames[i]) return static_cast<shell::PadButton>(i);
    return std::nullopt;
}
}  // namespace

void Game::padButton(int pad, const std::string& button, bool down) {
    const auto b = PadButtonNamed(button);
    if (!b || pad < 0 || pad >= kMostPads) return;
    while (static_cast<int>(pads_.size()) <= pad) pads_.emplace_back(static_cast<int>(pads_.size()));
    padKeys(pads_[static_cast<std::size_t>(pad)].button(*b, down, session_.nextShown()));
}

void Game::padAxis(int pad, int axis, int value) {
    if (pad < 0 || pad >= kMostPads || (axis != 0 && axis != 1)) return;
    while (static_cast<int>(pads_.size()) <= pad) pads_.emplace_back(static_cast<int>(pads_.size()));
    const auto a = axis == 0 ? shell::PadMap::Axis::LeftX : shell::PadMap::Axis::LeftY;
    // Axis 0 is the left stick's X and 1 its Y; the value is held to the 16-bit range before the
    // map reads it.
    padKeys(pads_[static_cast<std::size_t>(pad)].axis(a, std::clamp(value, -32768, 32767)));
}

void Game::padGone(int pad) {
    // Only pads that already have a map are handled; its keys are all released and the map is
    // kept.
    if (pad < 0 || pad >= static_cast<int>(pads_.size())) return;
    padKeys(pads_[static_cast<std::size_t>(pad)].releaseAll());
}

// ---- What the player sees -----------------------------------------------------

bool Game::titleLineShown() const {
    // Shown only when the shell finds a line over the title card and the view has nothing opaque
    // in front of it at the card's z.
    const forms::SceneObject& card = session_.game().pictitle;
    const auto line = shell::TitleLineOver(card);
    return line && !view_.hiddenInFront(line->box, card.z);
}

val Game::titleLine() {
    // Null when not shown; the text comes from the current bindings and the colours as upper-case
    // CSS.
    if (!titleLineShown()) return val::null();
    const auto line = shell::TitleLineOver(session_.game().pictitle);
    const auto css = [](forms::Rgb c) { return CssColour(c, true); };
    val v = val::object();
    v.set("x", line->box.x);
    v.set("y", line->box.y);
    v.set("w", line->box.w);
    v.set("h", line->box.h);
    v.set("text", shell::KeyLine(session_.bindings()));
    v.set("largest", shell::TitleLine::kLargest);
    v.set("smallest", shell::TitleLine::kSmallest);
    v.set("ink", css(shell::TitleLine::kInk));
    v.set("shadow", css(shell::TitleLine::kShadow));
    return v;
}

val Game::menus() const {
    const auto& menus = session_.game().scene.menus();
    std::unordered_map<const forms::MenuItem*, int> at;
    // Each item's index is recorded first, so parent comes out as an index into this same list, -1
    // for no parent or one not in the list.
    for (std::size_t i = 0; i < menus.size(); ++i) at[menus[i]] = static_cast<int>(i);
    val list = val::array();
    for (const forms::MenuItem* m : menus) {
        val v = val::object();
        v.set("name", m->name());
        v.set("caption", m->caption());
        v.set("shortcut", m->shortcut());
        v.set("enabled", m->Enabled());
        v.set("parent", m->parent() && at.count(m->parent()) ? at.at(m->parent()) : -1);
        list.call<void>("push", v);
    }
    return list;
}

const std::vector<SceneObject*>& Game::objects() const { return session_.game().scene.objects(); }

// nullptr for any index outside 0 to objectCount() - 1.
const SceneObject* Game::object(int i) const {
    return i >= 0 && i < objectCount() ? objects()[static_cast<std::size_t>(i)] : nullptr;
}

int Game::indexOf(const SceneObject* o) const {
    // A null object and one missing from index_ both give -1.
    const auto it = o ? index_.find(o) : index_.end();
    return it == index_.end() ? -1 : it->second;
}

val Game::look(int i) const {
    const SceneObject* o = object(i);
    // undefined, not null, for an index outside the list.
    if (!o) return val::undefined();
    val v = val::object();
    v.set("name", o->name());
    v.set("kind", std::string(KindName(o->kind())));
    v.set("picture", o->picture);
    v.set("foreColor", CssColour(o->foreColor));
    v.set("backColor", CssColour(o->backColor));
    v.set("transparentBack", o->transparentBack);
    v.set("align", std::string(o->align == forms::Align::Center ? "Center" : "Left"));
    v.set("face", FaceOf(o->font));
    return v;
}

std::string Game::caption(int i) const {
    const SceneObject* o = object(i);
    return o ? o->Caption.str() : std::string();
}

std::string Game::text(int i) const {
    const SceneObject* o = object(i);
    return o ? o->Text.str() : std::string();
}

val Game::rects() const {
    std::vector<int> out;
    // Five ints per object in list order: x, y, w, h and a flag; a hidden object, or one with no
    // pixel rectangle, gets a zero rectangle and flag 0.
    out.reserve(objects().size() * 5);
    for (const SceneObject* o : objects()) {
        const auto r = o->Visible ? shell::PixelRectOf(o->rect()) : std::nullopt;
        PushRect(out, r.value_or(shell::PixelRect{}));
        out.push_back(r ? 1 : 0);
    }
    return TypedArray<int>("Int32Array", out);
}

bool Game::collectDamage() {
    std::vector<shell::PixelRect> seen = view_.takeDamage();
    // When the extras changed, both their old and their new places are added, so vacated spots and
    // new ones repaint; the new places are kept for next time. With 2 view rectangles and the
    // extras going from 1 line to 2, seen holds 5.
    if (extras_ && extras_->version() != extrasVersion_) {
        extrasVersion_ = extras_->version();
        seen.insert(seen.end(), extrasShown_.begin(), extrasShown_.end());
        extrasShown_ = extrasPlaces();
        seen.insert(seen.end(), extrasShown_.begin(), extrasShown_.end());
    }
    // When damage_ is just the whole area, new rectangles are not added since it covers them; past
    // 256 the list collapses to the whole area. The result tells whether anything was seen this
    // time, even when nothing was added.
    const bool whole = damage_.size() == 1 && damage_.front() == view_.areaRect();
    if (!whole) damage_.insert(damage_.end(), seen.begin(), seen.end());
    if (damage_.size() > kMostDamage) damage_.assign(1, view_.areaRect());
    return !seen.empty();
}

// ---- The extras ----------------------------------------------------------------

void Game::setExtra(const std::string& name, bool on) {
    // Only Bool settings can be set here, and they go through setSetting.
    const shell::SettingRow* row = shell::FindSetting(name);
    if (!row || row->type != shell::SettingType::Bool) return;
    setSetting(name, on ? 1 : 0);
}

std::string Game::continueGame() {
    // The whole area is damaged whatever continueGame does; no message comes back as an empty
    // string.
    const auto message = extras_->continueGame();
    // Everything may have changed.
    damage_.assign(1, view_.areaRect());
    return message.value_or(std::string());
}

std::vector<shell::PixelRect> Game::extrasPlaces() const {
    std::vector<shell::PixelRect> out;
    // The timer, news and continue lines, then the ghost, each grown by a pixel and cut to the
    // drawing area; one without a pixel rectangle is skipped.
    for (const auto& line : {extras_->timerLine(), extras_->newsLine(), extras_->continueLine()})
        if (line)
            if (const auto r = shell::PixelRectOf(line->place)) out.push_back(r->grown(1) & view_.areaRect());
    if (const auto g = extras_->ghost())
        if (const auto r = shell::PixelRectOf(g->place)) out.push_back(r->grown(1) & view_.areaRect());
    return out;
}

val Game::extraLines() const {
    val list = val::array();
    // The same three lines in the same order, skipping any that is absent or has no pixel
    // rectangle.
    for (const auto& line : {extras_->timerLine(), extras_->newsLine(), extras_->continueLine()}) {
        const auto r = line ? shell::PixelRectOf(line->place) : std::nullopt;
        if (!r) continue;
        val v = val::object();
        v.set("text", line->text);
        v.set("x", r->x);
        v.set("y", r->y);
        v.set("w", r->w);
        v.set("h", r->h);
        list.call<void>("push", v);
    }
    return list;
}

val Game::ghost() const {
    // Null when there is no ghost or it has no pixel rectangle.
    const auto g = extras_->ghost();
    const auto r = g ? shell::PixelRectOf(g->place) : std::nullopt;
    if (!r) return val::null();
    val v = val::object();
    v.set("picture", g->picture);
    v.set("x", r->x);
    v.set("y", r->y);
    v.set("w", r->w);
    v.set("h", r->h);
    return v;
}

void Game::addDamage(const SceneObject* o) {
    // A null object adds nothing; the rectangle is grown by a pixel, cut to the area, and dropped
    // if nothing is left.
    if (!o) return;
    if (const auto r = shell::PixelRectOf(o->rect())) {
        const shell::PixelRect place = r->grown(1) & view_.areaRect();
        if (!place.empty()) damage_.push_back(place);
    }
}

val Game::takeDamage() {
    // Gathers pending changes first, then hands out every rectangle as four ints and clears the
    // list.
    collectDamage();
    std::vector<int> out;
    for (const shell::PixelRect& r : damage_) PushRect(out, r);
    damage_.clear();
    return TypedArray<int>("Int32Array", out);
}

val Game::toPaint(const val& areas) const {
    // The numbers are read in fours; a group holding any NaN or infinity is dropped and a short
    // group at the end is ignored, so 9 numbers give at most two rectangles. damage_ is left as it
    // is.
    const std::vector<double> n = Numbers(areas);
    std::vector<shell::PixelRect> places;
    for (std::size_t k = 0; k + 4 <= n.size(); k += 4) {
        if (!std::all_of(n.begin() + k, n.begin() + k + 4, [](double d) { return std::isfinite(d); })) continue;
        places.push_back({ToPixel(n[k]), ToPixel(n[k + 1]), ToPixel(n[k + 2]), ToPixel(n[k + 3])});
    }
    std::vector<std::int32_t> out;
    appendToPaint(places, out);
    return TypedArray<std::int32_t>("Int32Array", out);
}

int Game::appendToPaint(const std::vector<shell::PixelRect>& places, std::vector<std::int32_t>& out) const {
    // Objects are first marked in any of the places, then written out in the view's back-to-front
    // order, so each appears once and in stacking order: index, x, y, w, h. An object with no
    // pixel rectangle is left out, and the count of objects written is returned.
    shown_.assign(objects().size(), 0);
    for (const shell::PixelRect& place : places)
        for (const SceneObject* o : view_.toPaint(place))
            if (const int i = indexOf(o); i >= 0) shown_[static_cast<std::size_t>(i)] = 1;
    int count = 0;
    for (const SceneObject* o : view_.backToFront()) {
        const int i = indexOf(o);
        if (i < 0 || !shown_[static_cast<std::size_t>(i)]) continue;
        const auto r = shell::PixelRectOf(o->rect());
        if (!r) continue;
        out.insert(out.end(), {i, r->x, r->y, r->w, r->h});
        ++count;
    }
    return count;
}

bool Game::damaged() {
    // Gathers first, so changes the view holds but damage_ does not yet count.
    collectDamage();
    return !damage_.empty();
}

// whole replaces the damage with the whole area. The buffer begins with six ints: cover, pressed,
// the number of rectangles, the number of objects, the title-line flag and the extras flag. Then
// come four ints per rectangle and five per object: 2 rectangles and 3 objects make 6 + 8 + 15 =
// 29 ints.
int Game::paintList(bool whole) {
    collectDamage();
    if (whole) damage_.assign(1, view_.areaRect());
    paintList_.clear();
    const bool extras = !extrasPlaces().empty();
    paintList_.insert(paintList_.end(), {cover(), pressed(), static_cast<std::int32_t>(damage_.size()), 0,
                                         titleLineShown() ? 1 : 0, extras ? 1 : 0});
    for (const shell::PixelRect& r : damage_) paintList_.insert(paintList_.end(), {r.x, r.y, r.w, r.h});
    // Slot 3 holds 0 until the objects are written, since their count is known only then.
    paintList_[3] = appendToPaint(damage_, paintList_);
    damage_.clear();
    // The page gets the buffer's address in module memory and reads it from there; the next
    // paintList clears and refills the same vector, which can move it.
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(paintList_.data()));
}

val Game::area() const {
    val v = val::object();
    v.set("w", view_.area().w);
    v.set("h", view_.area().h);
    return v;
}

// The given width and height are the room available; the view's area is what has to fit in it.
int Game::zoomThatFits(int width, int height) const { return shell::WholeZoomThatFits({width, height}, view_.area()); }

void Game::pictureLoaded(const std::string& name, int width, int height, bool opaque) {
    // Empty names are ignored and negative sizes are held at 0; a later report for the same name
    // replaces the earlier one.
    if (name.empty()) return;
    pictures_[name] = {std::max(width, 0), std::max(height, 0), opaque};
}

}  // namespace brisko::web
