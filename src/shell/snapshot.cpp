#include "shell/snapshot.h"

#include <stdexcept>

#include "game/state_dump.h"

namespace brisko::shell {

Snapshot::Snapshot(const frmBrisko& game) : clock_(game.clock.now()), width_(game.Width), height_(game.Height) {
    const auto& objects = game.scene.objects();
    geometry_.reserve(objects.size() * 4);
    visible_.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const forms::SceneObject& o = *objects[i];
        geometry_.insert(geometry_.end(), {o.Left.value(), o.Top.value(), o.Width.value(), o.Height.value()});
        visible_.push_back(o.Visible);
        if (&o == game.scene.focus()) focus_ = static_cast<std::int32_t>(i);
        if (!o.Caption.str().empty() || !o.Text.str().empty())
            texts_.push_back({static_cast<std::uint32_t>(i), o.Caption.str(), o.Text.str()});
    }
    for (const auto& [name, value] : StateFields(game)) fields_.push_back(*value);
    for (const forms::Timer* t : game.clock.timers()) timers_.push_back({t->due(), t->Enabled()});
    for (const forms::MenuItem* m : game.scene.menus()) menus_.push_back(m->Enabled());
}

void Snapshot::restore(frmBrisko& game) const {
    const auto& objects = game.scene.objects();
    const auto fields = StateFields(game);
    const auto& timers = game.clock.timers();
    const auto& menus = game.scene.menus();
    if (objects.size() != visible_.size() || fields.size() != fields_.size() || timers.size() != timers_.size() ||
        menus.size() != menus_.size())
        throw std::logic_error("a snapshot of another game window");

    // Texts first: every object without one in the snapshot had none.
    std::size_t next = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        forms::SceneObject& o = *objects[i];
        const bool has = next < texts_.size() && texts_[next].object == i;
        static const std::string kNone;
        o.Caption.restore(has ? texts_[next].caption : kNone);
        o.Text.restore(has ? texts_[next].text : kNone);
        if (has) ++next;
    }
    // Places and sizes, then visibility: the scene records the old and the
    // new place of whatever can be seen, as after a tick. A focused object
    // hidden would pass the focus on and run a lost-focus handler: the
    // focus is let go first and put back after.
    game.scene.restoreFocus(nullptr);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        forms::SceneObject& o = *objects[i];
        const float* g = &geometry_[i * 4];
        o.Left = g[0];
        o.Top = g[1];
        o.Width = g[2];
        o.Height = g[3];
        o.Visible = visible_[i];
    }
    game.scene.restoreFocus(focus_ < 0 ? nullptr : objects[static_cast<std::size_t>(focus_)]);
    for (std::size_t i = 0; i < fields.size(); ++i) *fields[i].second = fields_[i];
    for (std::size_t i = 0; i < timers.size(); ++i) timers[i]->restore(timers_[i].enabled, timers_[i].due);
    game.clock.restore(clock_);
    for (std::size_t i = 0; i < menus.size(); ++i) menus[i]->setEnabled(menus_[i]);
    if (game.Width != width_ || game.Height != height_) {
        game.Width = width_;
        game.Height = height_;
        game.host.SetWindowSize(width_, height_);
    }
}

std::size_t Snapshot::bytes() const {
    std::size_t n = sizeof(*this) + geometry_.capacity() * sizeof(float) + visible_.capacity() / 8 +
                    texts_.capacity() * sizeof(Texts) + fields_.capacity() * sizeof(i16) +
                    timers_.capacity() * sizeof(TimerState) + menus_.capacity() / 8;
    // Texts too long to live inside their string.
    for (const Texts& t : texts_) {
        if (t.caption.capacity() > std::string().capacity()) n += t.caption.capacity() + 1;
        if (t.text.capacity() > std::string().capacity()) n += t.text.capacity() + 1;
    }
    return n;
}

}  // namespace brisko::shell
