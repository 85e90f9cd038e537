// The game as the web page plays it: the shell's session and view (the same
// the desktop window stands on) behind calls the page can make from
// JavaScript. The page turns browser events into these calls and paints what
// the answers say; every rule of the player's side is the shell's.
//
// Objects are numbered as the scene lists them (0 to objectCount() - 1);
// places are pixels of the scene (shell/view.h), before the page's zoom.
#pragma once

#include <emscripten/val.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "forms/forms.h"
#include "shell/padmap.h"
#include "shell/extras.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/view.h"

namespace brisko::web {

class Game : private forms::Host {
  public:
    // `host` is the page's window system: msgBox(caption, text), quit(),
    // setWindowSize(widthTwips, heightTwips), cue(name); each optional.
    explicit Game(emscripten::val host);
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    shell::Session& session() { return session_; }
    const shell::View& view() const { return view_; }

    // ---- Time (shell::Session) ----------------------------------------------

    void start() { session_.start(); }
    bool quit() const { return session_.quit(); }
    // The page's timer went off; what changed is kept for takeDamage.
    bool wake();
    // Milliseconds until the page should call wake(), or -1 while nothing will
    // change until the player acts.
    double plan();
    void setRunning(bool on) { session_.setRunning(on); }
    void setMenuOpen(bool open) { session_.setMenuOpen(open); }

    // ---- Inputs ---------------------------------------------------------------

    // A key went down: `name` is KeyboardEvent.code, `key` KeyboardEvent.key
    // (a character, or a key's name that types none), `commandHeld` whether
    // Ctrl, Alt or Meta is held. Says { forGame: the key types a character of
    // the game, taken: the game took it }.
    emscripten::val pressKey(const std::string& name, const std::string& key, bool commandHeld, bool autoRepeat);
    void releaseKey(const std::string& name, bool autoRepeat);
    void releaseAllKeys() { session_.releaseAllKeys(); }
    // The mouse at a pixel of the scene: pressed on a shown button, it holds
    // it (true); let go over the same one, it clicks it.
    bool mouseDown(int x, int y);
    bool mouseUp(int x, int y);
    // The button the mouse holds down, or -1.
    int pressed() const { return indexOf(session_.pressed()); }
    bool chooseMenu(const std::string& name) { return session_.chooseMenu(name); }
    void playerLeft() { session_.playerLeft(); }

    // ---- The player's comforts --------------------------------------------------

    void setSmoothWalking(bool on) { session_.setSmoothWalking(on); }
    bool smoothWalking() const { return session_.smoothWalking(); }
    void setPauseWhenAway(bool on) { session_.setPauseWhenAway(on); }
    bool pauseWhenAway() const { return session_.pauseWhenAway(); }
    // The player's settings kept as the shell's settings text (shell/settings.h):
    // read once at start-up and applied to the session; every change applied
    // at once. The text to keep after a change.
    void loadSettings(const std::string& text);
    std::string settingsText() const { return shell::WriteSettings(settings_, otherSettings_); }
    // A Bool's or an Int's value (0 for a name not in the table), and a new one.
    int setting(const std::string& name) const;
    void setSetting(const std::string& name, int value);
    // The keys of an action by its name ("walkLeft"), first to last.
    emscripten::val keysOf(const std::string& action) const;
    // Gives an action `key` in place `slot` ("" clears it); says what it took
    // from another action (shell::RebindWarning), before it took it.
    std::string bindKey(const std::string& action, int slot, const std::string& key);
    // Every action's keys from a preset by its name ("wasd"); false for none such.
    bool usePreset(const std::string& name);

    // ---- Touch and pad ------------------------------------------------------------

    // An on-screen control held down or let go: the action by its name, as
    // the controls' table has it, whatever keys the player chose.
    bool pressAction(const std::string& action, bool down);
    // A pad's button by its name ("South", "Left": shell::PadButton) or its
    // left stick (axis 0 across, 1 down; -32768 to 32767), as the desktop's
    // pad does (shell/padmap.h); `pad` tells pads apart (0 to 3).
    void padButton(int pad, const std::string& button, bool down);
    void padAxis(int pad, int axis, int value);
    // A pad went away: what it held is let go.
    void padGone(int pad);

    // Levels reached in earlier visits (an array of numbers; anything else
    // in it is passed over), offered again by Jump to Level.
    void offerLevels(const emscripten::val& levels);
    emscripten::val levelsOffered() const;

    // ---- The extras (shell/extras.h; web/extras.js) ---------------------------

    // A setting of the extras: "rewind", "levelTimer", "ghost".
    void setExtra(const std::string& name, bool on);
    bool canContinue() const { return extras_->canContinue(); }
    // The kept game brought back: "" when it is back, else the one message.
    std::string continueGame();
    // The player leaves: a game under way is kept.
    void leaving() { extras_->leaving(); }
    bool rewinding() const { return extras_->rewinding(); }
    std::string bestScores() const { return extras_->scoresText(); }
    // The lines the page draws beside the game: { text, x, y, w, h } each
    // (pixels of the scene), and the ghost: { picture, x, y, w, h } or null.
    emscripten::val extraLines() const;
    emscripten::val ghost() const;

    // ---- What the player sees -------------------------------------------------

    bool inPlay() const { return session_.inPlay(); }
    bool nextShown() const { return session_.nextShown(); }
    double menuVersion() const { return static_cast<double>(session_.menuVersion()); }
    // The game's menus: { name, caption, shortcut, enabled, parent } each,
    // parents (by index, -1 for none) before their items.
    emscripten::val menus() const;

    int objectCount() const { return static_cast<int>(objects().size()); }
    // What an object looks like: { name, kind, picture, foreColor, backColor
    // (CSS colours), transparentBack, align, face { families, pixels, bold,
    // italic } }; undefined for no such object.
    emscripten::val look(int i) const;
    std::string caption(int i) const;
    std::string text(int i) const;
    // x, y, w, h and shown (1 or 0) of every object, five numbers each.
    emscripten::val rects() const;

    // What to paint again since the last call: x, y, w, h of each place,
    // inside the drawing area.
    emscripten::val takeDamage();
    // For places x, y, w, h (an array of numbers), the objects to paint, back
    // to front: index, x, y, w, h of each.
    emscripten::val toPaint(const emscripten::val& areas) const;
    // Whether there is anything to paint: what changed since the last paint
    // is kept in the game for it (takeDamage and paintList take it).
    bool damaged();
    // The next paint, all of it in one call and nothing allocated for the
    // page: the places that changed (the whole drawing area when `whole`),
    // taken, and the objects to paint there back to front, written in the
    // game's own memory as 32-bit integers; the address of the first. They
    // are: the cover (cover()), the button held down (pressed()), the number
    // of places P and of objects N, whether the title card's line is shown
    // (titleLine()) and whether the extras draw anything (extraLines(),
    // ghost()), then x, y, w, h of each place, then index, x, y, w, h of
    // each object. Read them (the module's HEAP32) before the next call into
    // the game.
    int paintList(bool whole);
    // The title card's line of the keys in use (shell::TitleLineOver): { x,
    // y, w, h, text, largest, smallest, ink, shadow } while the card shows
    // and nothing in front hides the place; null otherwise.
    emscripten::val titleLine();
    bool titleLineShown() const;
    // The front-most object that hides the whole drawing area, or -1.
    int cover() const { return indexOf(view_.cover()); }
    // The shown button with something to do at a pixel, or -1.
    int buttonAt(int x, int y) const { return indexOf(view_.buttonAt(x, y)); }
    // The drawing area now.
    emscripten::val area() const;
    // The largest whole zoom at which the drawing area fits a size.
    int zoomThatFits(int width, int height) const;

    // A picture arrived in the page: its size, and whether it has no
    // transparent pixel (it hides what lies behind it).
    void pictureLoaded(const std::string& name, int width, int height, bool opaque);

  private:
    // forms::Host: the page's window system.
    void MsgBox(const std::string& caption, const std::string& text) override;
    void Quit() override;
    void SetWindowSize(float widthTwips, float heightTwips) override;
    void Cue(std::string_view name) override;
    bool hostHas(const char* name) const;

    const std::vector<forms::SceneObject*>& objects() const;
    const forms::SceneObject* object(int i) const;
    int indexOf(const forms::SceneObject* o) const;
    int keyId(const std::string& name);
    void applySettings();
    void padKeys(const std::vector<shell::PadMap::Key>& keys);
    // Moves what the view saw change into damage_; says whether anything did.
    bool collectDamage();
    void addDamage(const forms::SceneObject* o);

    emscripten::val host_;
    shell::Session session_;
    std::unordered_map<std::string, shell::PictureInfo> pictures_;
    shell::View view_;
    std::unordered_map<const forms::SceneObject*, int> index_;
    std::unordered_map<std::string, int> keyIds_;
    std::vector<shell::PixelRect> damage_;
    shell::SettingValues settings_;
    std::vector<std::pair<std::string, std::string>> otherSettings_;
    std::vector<shell::PadMap> pads_;
    // The extras keep their texts through the page: keepRead(name) gives a
    // string or null, keepWrite(name, text) an error ("" when kept),
    // keepRemove(name), keepAside(name); today() the date of a best score.
    std::unique_ptr<shell::Extras> extras_;
    std::uint64_t extrasVersion_ = 0;
    std::vector<shell::PixelRect> extrasShown_;  // where the lines and the ghost were painted
    void extrasDamage();
    std::vector<shell::PixelRect> extrasPlaces() const;
    // The objects to paint in `places`, back to front, appended to `out` as
    // index, x, y, w, h each (toPaint, paintList); how many.
    int appendToPaint(const std::vector<shell::PixelRect>& places, std::vector<std::int32_t>& out) const;
    // What paintList wrote, and which objects appendToPaint found to paint.
    std::vector<std::int32_t> paintList_;
    mutable std::vector<char> shown_;
};

}  // namespace brisko::web
