// The window as it is created: every object with its design values, the
// drawing order, the focus order, the timers and the menu tree.
#include <memory>

#include "game/frmBrisko.h"

namespace brisko {

using forms::Align;
using forms::Font;
using forms::Kind;

namespace {

// Shared by the four status captions (NUTS, LIVES, SCORE, LEVEL); the read-out boxes use
// kReadoutFont instead.
const Font kLabelFont{"Times New Roman", 15.75f, true, false};
const Font kReadoutFont{"Times New Roman", 14.25f, true, false};

// Builds `count` objects named "name(0)" to "name(count-1)" and adds them to `fam` in index order.
// All of them get the same position, size, visibility and picture, so they start stacked on one
// spot until a level moves them. `colour` goes to foreColor and defaults to 0. Only `f.scene` is
// used from the window.
void Fill(frmBrisko& f, Family<SceneObject>& fam, const std::string& name, int count, Kind kind, float left, float top,
          float width, float height, bool visible, const std::string& picture, forms::Rgb colour = 0) {
    for (int i = 0; i < count; ++i) {
        auto o = std::make_unique<SceneObject>(f.scene, name + "(" + std::to_string(i) + ")", kind, left, top, width,
                                               height, visible);
        o->picture = picture;
        o->foreColor = colour;
        fam.add(std::move(o));
    }
}

// Used for labels and buttons alike, since both show a Caption in a chosen font.
void Label(SceneObject& o, const std::string& caption, const Font& font) {
    o.Caption = caption;
    o.font = font;
}

// Front to back. Text boxes, buttons and the picture panel come first: they
// are always in front of the sprites, rectangles and labels.
std::vector<std::string> DrawingOrder() {
    // The head of the front-to-back list, all single objects. Every scene object the constructor
    // creates appears exactly once in the whole list; menus are not part of it.
    std::vector<std::string> v = {"cmdgo",   "pictitle", "txtLevel", "txtScore",    "txtlives", "txtnuts",
                                  "clicker", "gameover", "picempty", "intro",       "end3",     "end2",
                                  "end1",    "sixpack",  "blood",    "lblbiglevel", "picblue",  "lblPause"};
    // Appends name(from) through name(to) inclusive, counting down when from > to. For example
    // ("switch", 3, 0) appends switch(3), switch(2), switch(1), switch(0). The break after the
    // push makes from == to append exactly one name.
    auto family = [&v](const std::string& name, int from, int to) {
        const int step = from <= to ? 1 : -1;
        for (int i = from;; i += step) {
            v.push_back(name + "(" + std::to_string(i) + ")");
            if (i == to) break;
        }
    };
    auto one = [&v](const std::string& name) { v.push_back(name); };
    // Frames 6 to 1 of each acorn go here. Frame 0 of each is placed later among Brisko's
    // costumes: behind brisko and briskodead, in front of his other costumes.
    family("acorn4", 6, 1);
    family("acorn3", 6, 1);
    family("acorn2", 6, 1);
    family("acorn", 6, 1);
    one("mad(1)");
    family("switch", 3, 0);
    for (const char* n : {"lblScore", "lblLevel", "lbllives", "lblnuts", "mad(0)"}) one(n);
    family("bunnys", 3, 1);
    // Bunnies and Brisko's pieces are interleaved one by one, so the order among the sprites is
    // fixed name by name rather than family by family.
    for (const char* n :
         {"bunnyz(5)", "bunnyz(2)", "bunnyz(0)", "brisko", "briskodead", "acorn4(0)", "acorn3(0)", "acorn2(0)",
          "acorn(0)", "briskojright", "briskoright", "briskoleft", "briskojleft", "briskoup"})
        one(n);
    family("bunnysleft", 4, 1);
    family("bunnysright", 4, 0);
    one("bunnysleft(0)");
    family("bunnyzfleft", 5, 0);
    family("bunnyzfright", 5, 0);
    one("bunnys(4)");
    family("bunnyzdead", 5, 1);
    family("bunnysdead", 4, 0);
    for (const char* n : {"bunnyzdead(0)", "bunnyz(1)", "bunnyz(4)", "bunnyz(3)"}) one(n);
    family("bunnyzright", 5, 1);
    family("bunnyzleft", 5, 0);
    for (const char* n : {"bunnyzright(0)", "lad(1)", "lad(0)", "plat(1)", "plat(7)", "plat(5)", "plat(0)", "plat(8)",
                          "plat(10)", "plat(3)", "plat(2)", "plat(4)", "plat(6)", "plat(9)", "bunnys(0)"})
        one(n);
    // The names must match the ones the constructor builds, "name(i)" for family members, because
    // setDrawingOrder receives names, not objects.
    return v;
}

}  // namespace

// scene and clock are declared before every object in the class, so they are constructed first and
// already exist when each object and timer is built on them, whatever order this list is written
// in. Menu parents are likewise declared before their children, so &mnuFile, &mnuOptions, &mnuJump
// and &mnuInfo point at built items.
frmBrisko::frmBrisko(forms::Host& h)
    : host(h),
      lblnuts(scene, "lblnuts", Kind::Label, 360, 7035, 1335, 375, true),
      txtnuts(scene, "txtnuts", Kind::TextBox, 1920, 7000, 1455, 375, true),
      lbllives(scene, "lbllives", Kind::Label, 360, 7560, 1575, 375, true),
      txtlives(scene, "txtlives", Kind::TextBox, 1920, 7500, 1455, 390, true),
      lblScore(scene, "lblScore", Kind::Label, 3720, 7035, 1335, 375, true),
      txtScore(scene, "txtScore", Kind::TextBox, 5160, 6960, 1455, 375, true),
      lblLevel(scene, "lblLevel", Kind::Label, 3720, 7560, 1335, 375, true),
      txtLevel(scene, "txtLevel", Kind::TextBox, 5160, 7440, 1455, 390, true),
      cmdgo(scene, "cmdgo", Kind::Button, 2760, 7320, 2895, 735, true),
      clicker(scene, "clicker", Kind::Button, 9360, 7320, 495, 615, true),
      lblPause(scene, "lblPause", Kind::Label, 1900, 2500, 6600, 1900, true),
      lblbiglevel(scene, "lblbiglevel", Kind::Label, 300, 1000, 8500, 2200, true),
      pictitle(scene, "pictitle", Kind::PicturePanel, 0, 0, 9000, 9000, true),
      gameover(scene, "gameover", Kind::Sprite, -480, -120, 10200, 9060, true),
      picempty(scene, "picempty", Kind::Sprite, 480, 600, 8970, 5535, true),
      intro(scene, "intro", Kind::Sprite, 1560, 120, 6165, 7320, true),
      end1(scene, "end1", Kind::Sprite, 600, 240, 7485, 7185, false),
      end2(scene, "end2", Kind::Sprite, 600, 240, 7470, 7125, false),
      end3(scene, "end3", Kind::Sprite, 600, 240, 7470, 7125, false),
      sixpack(scene, "sixpack", Kind::Sprite, 1680, 600, 960, 855, true),
      blood(scene, "blood", Kind::Sprite, 6960, 3360, 960, 855, true),
      picblue(scene, "picblue", Kind::Shape, 0, 0, 10000, 10000, false),
      brisko(scene, "brisko", Kind::Sprite, 1200, 5600, 675, 720, false),
      briskoright(scene, "briskoright", Kind::Sprite, 9120, 240, 675, 720, true),
      briskoleft(scene, "briskoleft", Kind::Sprite, 9840, 240, 675, 720, true),
      briskojright(scene, "briskojright", Kind::Sprite, 10560, 240, 675, 720, true),
      briskojleft(scene, "briskojleft", Kind::Sprite, 11280, 240, 675, 720, true),
      briskoup(scene, "briskoup", Kind::Sprite, 12000, 240, 675, 720, true),
      briskodead(scene, "briskodead", Kind::Sprite, 12720, 240, 975, 480, false),
      tmrmove(clock, "tmrmove", 50, false),
      tmracorns(clock, "tmracorns", 25, false),
      tmrbunnyz(clock, "tmrbunnyz", 50, true),
      tmrbunnys(clock, "tmrbunnys", 50, true),
      tmrdelay(clock, "tmrdelay", 1000, true),
      mnuFile(scene, "mnuFile", "&File", "", true, nullptr),
      mnunew(scene, "mnunew", "&New", "Ctrl+N", true, &mnuFile),
      mnuBreak1(scene, "mnuBreak1", "-", "", true, &mnuFile),
      mnuExit(scene, "mnuExit", "E&xit", "Ctrl+X", true, &mnuFile),
      mnuOptions(scene, "mnuOptions", "&Options", "", true, nullptr),
      mnuDie(scene, "mnuDie", "&Die", "Ctrl+D", true, &mnuOptions),
      mnuJump(scene, "mnuJump", "&Jump to Level", "", true, &mnuOptions),
      mnuInfo(scene, "mnuInfo", "&Information", "", true, nullptr),
      mnuIntro(scene, "mnuIntro", "Int&roduction", "", true, &mnuInfo),
      mnuKeys(scene, "mnuKeys", "&Keys", "", true, &mnuInfo),
      mnuEnemies(scene, "mnuEnemies", "&Enemies", "", true, &mnuInfo),
      mnuPuzzles(scene, "mnuPuzzles", "&Puzzles", "", true, &mnuInfo),
      mnuCredits(scene, "mnuCredits", "&Credits", "", true, &mnuInfo) {
    // Status area: white captions on the black floor slab, read-outs in white boxes.
    for (SceneObject* l : {&lblnuts, &lbllives, &lblScore, &lblLevel}) {
        // White text on a black back, so the captions read on the black floor slab, plat(1), which
        // spans the bottom of the window.
        l->foreColor = 0xFFFFFF;
        l->backColor = 0x000000;
    }
    Label(lblnuts, "NUTS:", kLabelFont);
    Label(lbllives, "LIVES:", kLabelFont);
    Label(lblScore, "SCORE:", kLabelFont);
    Label(lblLevel, "LEVEL:", kLabelFont);
    for (SceneObject* t : {&txtnuts, &txtlives, &txtScore, &txtLevel}) {
        t->font = kReadoutFont;
        t->align = Align::Center;
    }
    // Handlers are attached only by wireEvents at the end of the constructor. These writes,
    // including the level "0", therefore run none of the game's procedures.
    txtnuts.Text = "20";
    txtlives.Text = "5";
    txtScore.Text = "0";
    txtLevel.Text = "0";

    Label(cmdgo, "NEXT...", Font{"MS Serif", 22.5f, false, false});
    Label(clicker, "clicker", Font{"MS Sans Serif", 8.25f, false, false});
    // Only these two take the focus. cmdgo answers Enter and Space as NEXT; clicker receives the
    // game keys through onKeyPress.
    cmdgo.focusable = clicker.focusable = true;
    scene.focusOrder = {&cmdgo, &clicker};

    // A transparent back lets the play area show around the large PAUSE text.
    Label(lblPause, "PAUSE", Font{"Times New Roman", 72, false, true});
    lblPause.foreColor = 0xFF0000;
    lblPause.transparentBack = true;
    lblPause.align = Align::Center;
    Label(lblbiglevel, "LEVEL 1", Font{"Times New Roman", 72, false, false});
    lblbiglevel.transparentBack = true;
    lblbiglevel.align = Align::Center;

    // Pictures are named by file only; the host is left to load them.
    pictitle.picture = "pictitle.jpg";
    gameover.picture = "gameover.jpg";
    picempty.picture = "picempty.jpg";
    intro.picture = "intro.jpg";
    end1.picture = "end1.jpg";
    end2.picture = "end2.jpg";
    end3.picture = "end3.jpg";
    sixpack.picture = "sixpack.gif";
    blood.picture = "blood.gif";
    // picblue is a Shape, so its fill colour is carried in foreColor, as with the level rectangles
    // below.
    picblue.foreColor = 0x0000FF;

    // Level rectangles. The frame platforms 0..3 are the walls, the floor and
    // the ceiling; the rest are placed by each level.
    auto rect = [this](Family<SceneObject>& fam, const std::string& name, int i, float l, float t, float w, float ht,
                       forms::Rgb colour) {
        // Like Fill, but for a single Shape with a given index, always created visible.
        auto o =
            std::make_unique<SceneObject>(scene, name + "(" + std::to_string(i) + ")", Kind::Shape, l, t, w, ht, true);
        o->foreColor = colour;
        fam.add(std::move(o));
    };
    // plat(0) and plat(2) are thin tall walls at the right and left, plat(1) is the floor slab
    // under the play area, and plat(3) is a thin strip along the top.
    rect(plat, "plat", 0, 8800, -1995, 105, 12000, 0x000000);
    rect(plat, "plat", 1, 0, 6480, 9285, 1935, 0x000000);
    rect(plat, "plat", 2, 0, -2000, 100, 12000, 0x000000);
    rect(plat, "plat", 3, 0, 0, 10005, 105, 0x000000);
    // plat(4) to plat(10) start at (-5000, -5000), well outside the drawing area. They stay there
    // until a level moves them.
    for (int i = 4; i <= 10; ++i) rect(plat, "plat", i, -5000, -5000, 1005, 195, 0x000000);
    // Ladders and lava are parked at negative coordinates in the same way, further out than the
    // platforms.
    rect(lad, "lad", 0, -6000, -6000, 915, 6375, 0x00C0C0);
    rect(lad, "lad", 1, -6000, -6000, 795, 360, 0x00C0C0);
    rect(mad, "mad", 0, -9000, -9000, 255, 615, 0xFF0000);
    rect(mad, "mad", 1, -9000, -9000, 195, 795, 0xFF0000);

    brisko.picture = "brisko.gif";
    briskoright.picture = "briskoright.gif";
    briskoleft.picture = "briskoleft.gif";
    briskojright.picture = "briskojright.gif";
    briskojleft.picture = "briskojleft.gif";
    briskoup.picture = "briskoup.gif";
    briskodead.picture = "briskodead.gif";

    // Actors wait outside the drawing area until a level places them.
    {
        // The boss is far larger than the other four spiked bunnies and starts hidden.
        auto boss = std::make_unique<SceneObject>(scene, "bunnys(0)", Kind::Sprite, 9120, 1200, 2655, 3345, false);
        boss->picture = "bunnys0.gif";
        bunnys.add(std::move(boss));
        for (int i = 1; i <= 4; ++i) {
            // bunnys(1) to bunnys(4) sit 720 apart, from 9840 to 12000, one row beside the boss.
            auto o = std::make_unique<SceneObject>(scene, "bunnys(" + std::to_string(i) + ")", Kind::Sprite,
                                                   9120 + 720 * i, 1200, 615, 630, false);
            o->picture = "bunnys.gif";
            bunnys.add(std::move(o));
        }
    }
    // The families are laid in rows of 720-wide columns starting at x 9120, to the right of the
    // 9000-wide window that mnunew sets. Seven acorns match the seven slots of acorndir,
    // acornframe and wallScans_.
    Fill(*this, bunnysleft, "bunnysleft", 5, Kind::Sprite, 9120, 4800, 615, 630, true, "bunnysleft.gif");
    Fill(*this, bunnysright, "bunnysright", 5, Kind::Sprite, 9840, 4800, 615, 630, false, "bunnysright.gif");
    Fill(*this, bunnysdead, "bunnysdead", 5, Kind::Sprite, 10560, 4800, 615, 630, false, "bunnysdead.gif");
    Fill(*this, bunnyz, "bunnyz", 6, Kind::Sprite, 11280, 4800, 615, 630, false, "bunnyz.bmp");
    Fill(*this, bunnyzleft, "bunnyzleft", 6, Kind::Sprite, 9120, 5520, 615, 630, false, "bunnyzleft.gif");
    Fill(*this, bunnyzright, "bunnyzright", 6, Kind::Sprite, 9840, 5520, 615, 630, true, "bunnyzright.gif");
    Fill(*this, bunnyzfleft, "bunnyzfleft", 6, Kind::Sprite, 10560, 5520, 615, 630, false, "bunnyzfleft.gif");
    Fill(*this, bunnyzfright, "bunnyzfright", 6, Kind::Sprite, 11280, 5520, 615, 630, false, "bunnyzfright.gif");
    Fill(*this, bunnyzdead, "bunnyzdead", 6, Kind::Sprite, 12000, 5520, 615, 630, false, "bunnyzdead.gif");
    Fill(*this, acorn, "acorn", 7, Kind::Sprite, 9120, 6240, 195, 195, false, "acorn.gif");
    Fill(*this, acorn2, "acorn2", 7, Kind::Sprite, 9480, 6240, 195, 195, false, "acorn2.gif");
    Fill(*this, acorn3, "acorn3", 7, Kind::Sprite, 9840, 6240, 195, 195, false, "acorn3.gif");
    Fill(*this, acorn4, "acorn4", 7, Kind::Sprite, 10200, 6240, 195, 195, false, "acorn4.gif");
    Fill(*this, switch_, "switch", 4, Kind::Sprite, 12720, 1200, 585, 750, true, "switchn.gif");
    // Fill gave all four switches switchn.gif; index 0, the golden NEXT sign, then gets its own
    // picture.
    switch_[0].picture = "switch0.gif";

    // Captions "1" to "11" under Jump to Level. Only level 1 is created with the flag that every
    // other menu item here is given as true. mnuLevel is indexed from 1, matching the loop.
    for (int i = 1; i <= 11; ++i)
        mnuLevel.add(std::make_unique<MenuItem>(scene, "mnuLevel(" + std::to_string(i) + ")", std::to_string(i), "",
                                                i == 1, &mnuJump));
    // Set after every object exists, so each name in the list can be found in the scene.
    scene.setDrawingOrder(DrawingOrder());
    // Last, so no handler runs while the design values above are being written.
    wireEvents();
}

void frmBrisko::wireEvents() {
    // From here on, a write to txtLevel.Text runs txtLevel_Change. flow.cpp relies on this to lay
    // out a level by changing the text.
    txtLevel.Text.onChange = [this] { txtLevel_Change(); };
    cmdgo.onClick = [this] { cmdgo_Click(); };
    clicker.onKeyPress = [this](i16 k) { clicker_KeyPress(k); };
    clicker.onLostFocus = [this] { clicker_LostFocus(); };
    tmrmove.onTimer = [this] { tmrmove_Timer(); };
    tmracorns.onTimer = [this] { tmracorns_Timer(); };
    tmrbunnyz.onTimer = [this] { tmrbunnyz_Timer(); };
    tmrbunnys.onTimer = [this] { tmrbunnys_Timer(); };
    tmrdelay.onTimer = [this] { tmrdelay_Timer(); };
    mnunew.onClick = [this] { mnunew_Click(); };
    mnuExit.onClick = [this] { mnuExit_Click(); };
    mnuDie.onClick = [this] { mnuDie_Click(); };
    // `i` is captured by value, so each of the eleven items passes its own level number.
    for (int i = 1; i <= 11; ++i) mnuLevel[i].onClick = [this, i] { mnuLevel_Click(static_cast<i16>(i)); };
    mnuIntro.onClick = [this] { mnuIntro_Click(); };
    mnuKeys.onClick = [this] { mnuKeys_Click(); };
    mnuEnemies.onClick = [this] { mnuEnemies_Click(); };
    mnuPuzzles.onClick = [this] { mnuPuzzles_Click(); };
    mnuCredits.onClick = [this] { mnuCredits_Click(); };
    // With the focus on cmdgo at start-up, Enter or Space presses NEXT on the title card.
    scene.setFocus(&cmdgo);
}

}  // namespace brisko
