#include "web/game.h"

#include <emscripten/bind.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

#include "web/convert.h"

namespace brisko::web {

using emscripten::val;
using forms::SceneObject;

namespace {

// Past this many places the page is asked to paint the whole drawing area.
constexpr std::size_t kMostDamage = 256;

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

std::string CssColour(forms::Rgb rgb) {
    char out[8];
    std::snprintf(out, sizeof out, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFFu));
    return out;
}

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

void PushRect(std::vector<int>& out, const shell::PixelRect& r) {
    out.insert(out.end(), {r.x, r.y, r.w, r.h});
}

}  // namespace

Game::Game(val host)
    : host_(std::move(host)),
      session_(*this),
      view_(session_.game().scene,
            [this](const std::string& name, const shell::PixelRect&) -> std::optional<shell::PictureInfo> {
                const auto it = pictures_.find(name);
                if (it == pictures_.end()) return std::nullopt;
                return it->second;
            }) {
    for (std::size_t i = 0; i < objects().size(); ++i) index_[objects()[i]] = static_cast<int>(i);
    // Changes hidden behind something opaque (the bunnies behind the title
    // card) are not painted, and do not keep the clock awake.
    view_.watchScene();
}

Game::~Game() = default;

// ---- The page's window system ----------------------------------------------

// Every callback is optional, and none may throw: an exception would leave
// the game halfway through a handler.
bool Game::hostHas(const char* name) const {
    return host_.typeOf().as<std::string>() == "object" && host_[name].typeOf().as<std::string>() == "function";
}

void Game::MsgBox(const std::string& caption, const std::string& text) {
    if (hostHas("msgBox")) host_.call<void>("msgBox", caption, text);
}

void Game::Quit() {
    if (hostHas("quit")) host_.call<void>("quit");
}

void Game::SetWindowSize(float widthTwips, float heightTwips) {
    view_.setArea(shell::DrawingArea(widthTwips, heightTwips));
    damage_.assign(1, view_.areaRect());
    if (hostHas("setWindowSize")) host_.call<void>("setWindowSize", widthTwips, heightTwips);
}

void Game::Cue(std::string_view name) {
    if (hostHas("cue")) host_.call<void>("cue", std::string(name));
}

// ---- Time ------------------------------------------------------------------------

bool Game::wake() {
    return session_.wake([this] { return collectDamage(); });
}

double Game::plan() {
    const auto wake = session_.plan([this] { return view_.fullyCovered(); });
    return wake ? static_cast<double>(wake->in) : -1;
}

// ---- Inputs ------------------------------------------------------------------

int Game::keyId(const std::string& name) {
    // A keyboard has a few hundred keys; names past that share one id.
    constexpr std::size_t kMostKeys = 512;
    const auto it = keyIds_.find(name);
    if (it != keyIds_.end()) return it->second;
    if (keyIds_.size() >= kMostKeys) return 0;
    const int id = static_cast<int>(keyIds_.size()) + 1;
    keyIds_.emplace(name, id);
    return id;
}

val Game::pressKey(const std::string& name, const std::string& key, bool commandHeld, bool autoRepeat) {
    const auto code = shell::CharacterFor(session_.bindings(), name, OneCharacter(key), session_.nextShown(),
                                          commandHeld);
    val out = val::object();
    out.set("forGame", code.has_value());
    out.set("taken", code && session_.pressKey(keyId(name), *code, autoRepeat));
    return out;
}

void Game::releaseKey(const std::string& name, bool autoRepeat) { session_.releaseKey(keyId(name), autoRepeat); }

bool Game::mouseDown(int x, int y) {
    const SceneObject* before = session_.pressed();
    session_.mouseDown(view_.buttonAt(x, y));
    addDamage(before);
    addDamage(session_.pressed());
    return session_.pressed() != nullptr;
}

bool Game::mouseUp(int x, int y) {
    const SceneObject* before = session_.pressed();
    addDamage(before);
    return session_.mouseUp(view_.buttonAt(x, y));
}

// ---- The player's comforts ---------------------------------------------------

void Game::offerLevels(const val& levels) {
    std::set<int> offered;
    for (double n : Numbers(levels))
        if (std::isfinite(n) && std::abs(n) < 1e6 && n == std::floor(n)) offered.insert(static_cast<int>(n));
    session_.offerLevels(offered);
}

val Game::levelsOffered() const {
    const std::set<int> levels = session_.levelsOffered();
    return TypedArray<int>("Int32Array", std::vector<int>(levels.begin(), levels.end()));
}

// ---- What the player sees -----------------------------------------------------

val Game::titleLine() {
    const forms::SceneObject& card = session_.game().pictitle;
    const auto line = shell::TitleLineOver(card);
    if (!line || view_.hiddenInFront(line->box, card.z)) return val::null();
    const auto css = [](forms::Rgb c) {
        char s[8];
        std::snprintf(s, sizeof s, "#%06X", static_cast<unsigned>(c & 0xFFFFFFu));
        return std::string(s);
    };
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

const SceneObject* Game::object(int i) const {
    return i >= 0 && i < objectCount() ? objects()[static_cast<std::size_t>(i)] : nullptr;
}

int Game::indexOf(const SceneObject* o) const {
    const auto it = o ? index_.find(o) : index_.end();
    return it == index_.end() ? -1 : it->second;
}

val Game::look(int i) const {
    const SceneObject* o = object(i);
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
    out.reserve(objects().size() * 5);
    for (const SceneObject* o : objects()) {
        const auto r = o->Visible ? shell::PixelRectOf(o->rect()) : std::nullopt;
        PushRect(out, r.value_or(shell::PixelRect{}));
        out.push_back(r ? 1 : 0);
    }
    return TypedArray<int>("Int32Array", out);
}

bool Game::collectDamage() {
    const std::vector<shell::PixelRect> seen = view_.takeDamage();
    const bool whole = damage_.size() == 1 && damage_.front() == view_.areaRect();
    if (!whole) damage_.insert(damage_.end(), seen.begin(), seen.end());
    if (damage_.size() > kMostDamage) damage_.assign(1, view_.areaRect());
    return !seen.empty();
}

void Game::addDamage(const SceneObject* o) {
    if (!o) return;
    if (const auto r = shell::PixelRectOf(o->rect())) {
        const shell::PixelRect place = r->grown(1) & view_.areaRect();
        if (!place.empty()) damage_.push_back(place);
    }
}

val Game::takeDamage() {
    collectDamage();
    std::vector<int> out;
    for (const shell::PixelRect& r : damage_) PushRect(out, r);
    damage_.clear();
    return TypedArray<int>("Int32Array", out);
}

val Game::toPaint(const val& areas) const {
    const std::vector<double> n = Numbers(areas);
    std::set<const SceneObject*> shown;
    for (std::size_t k = 0; k + 4 <= n.size(); k += 4) {
        if (!std::all_of(n.begin() + k, n.begin() + k + 4, [](double d) { return std::isfinite(d); })) continue;
        const shell::PixelRect area{ToPixel(n[k]), ToPixel(n[k + 1]), ToPixel(n[k + 2]), ToPixel(n[k + 3])};
        for (const SceneObject* o : view_.toPaint(area)) shown.insert(o);
    }
    std::vector<int> out;
    for (const SceneObject* o : view_.backToFront()) {
        if (!shown.count(o)) continue;
        const auto r = shell::PixelRectOf(o->rect());
        if (!r) continue;
        out.push_back(indexOf(o));
        PushRect(out, *r);
    }
    return TypedArray<int>("Int32Array", out);
}

val Game::area() const {
    val v = val::object();
    v.set("w", view_.area().w);
    v.set("h", view_.area().h);
    return v;
}

int Game::zoomThatFits(int width, int height) const { return shell::WholeZoomThatFits({width, height}, view_.area()); }

void Game::pictureLoaded(const std::string& name, int width, int height, bool opaque) {
    if (name.empty()) return;
    pictures_[name] = {std::max(width, 0), std::max(height, 0), opaque};
}

}  // namespace brisko::web
