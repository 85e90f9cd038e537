// The level loader: runs inside every write that changes the level read-out.
// The level exists only as the number in that read-out.
#include "game/frmBrisko.h"
#include "game/readout.h"
#include "levels/tables.h"

namespace brisko {
namespace {

// The families a placement can name, in the order of levels::Piece.
constexpr Family<SceneObject> frmBrisko::*kFamilies[] = {&frmBrisko::plat,   &frmBrisko::lad,    &frmBrisko::mad,
                                                         &frmBrisko::bunnys, &frmBrisko::bunnyz, &frmBrisko::switch_};

SceneObject& Target(frmBrisko& f, const levels::Placement& p) {
    if (p.piece == levels::Piece::Brisko) return f.brisko;
    return (f.*kFamilies[static_cast<int>(p.piece)])[p.index];
}

// Sets exactly the listed properties of every placed object.
void Apply(frmBrisko& f, const levels::LevelLayout& layout) {
    f.txtnuts.Text = WritePlain(layout.nuts);
    for (const levels::Placement& p : layout.placements) {
        SceneObject& o = Target(f, p);
        if (p.props & levels::kLeft) o.Left = p.left;
        if (p.props & levels::kTop) o.Top = p.top;
        if (p.props & levels::kWidth) o.Width = p.width;
        if (p.props & levels::kHeight) o.Height = p.height;
        if (p.props & levels::kVisible) o.Visible = p.visible;
    }
}

}  // namespace

void frmBrisko::txtLevel_Change() {
    // Reaching a level unlocks it in Options > Jump to Level. A text that is
    // not a number unlocks nothing.
    const auto first = ReadStrict(txtLevel.Text);
    const auto second = ReadStrict(txtLevel.Text);
    if (first && second && *first > 1 && *second < 12) {
        const int index = ToInt16(ReadLenient(txtLevel.Text));
        if (index >= mnuLevel.first() && index <= mnuLevel.last()) mnuLevel[index].setEnabled(true);
    }

    // Twelve separate tests, the boss level first. Nothing in a layout writes
    // the read-out, so at most one of them matches.
    for (int level = levels::kLastLevel; level >= levels::kFirstLevel; --level) {
        if (ReadLenient(txtLevel.Text) != level) continue;
        hideall();
        if (const levels::LevelLayout* layout = levels::FindLayout(level)) Apply(*this, *layout);
    }
}

}  // namespace brisko
