// brisko-solve: finds key presses that take Brisko from a scripted starting
// point to a goal, by a breadth-first search over movement ticks on the
// deterministic headless game. A developer tool for writing replays.
//
//   brisko-solve [--actions LIST] [--beam N] [--max-ticks N] START.bsk GOAL...
//
// START is a scenario script that ends in play (NEXT just pressed, say).
// Each GOAL is a list of expectations separated by ';', written as after
// `expect` in a script ("switch(2).Visible False; field pose 1"). Goals are
// reached one after the other; the inputs found are printed as script lines
// (`key X`, `ticks N`). States where Brisko is dead are never expanded.
//
// Every search step is one movement tick: the chosen keys are typed, then the
// clock runs 50 ms. States are told apart by the state dump without the clock
// (the clock runs on through the search, each state played from its saved
// picture), so states alike in everything else are expanded once.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/readout.h"
#include "game/state_dump.h"
#include "script/script.h"

namespace {

using brisko::frmBrisko;
using brisko::i16;
namespace bs = brisko::script;

struct ObjState {
    float l, t, w, h;
    bool visible;
};

// What the search needs to put the game back where a state was reached (its
// time aside): compared and hashed, states go by their state dump.
struct SavedState {
    std::vector<ObjState> objects;
    std::vector<std::string> texts;  // text boxes and labels, in scene order
    std::vector<i16> fields;
    std::vector<char> timers, menus;
    forms::SceneObject* focus = nullptr;
};

class Saver {
  public:
    explicit Saver(frmBrisko& f) : f_(f) {
        for (forms::SceneObject* o : f.scene.objects())
            if (o->kind() == forms::Kind::TextBox || o->kind() == forms::Kind::Label) textual_.push_back(o);
        fields_ = brisko::StateFields(f);
    }

    SavedState save() const {
        SavedState s;
        s.objects.reserve(f_.scene.objects().size());
        for (forms::SceneObject* o : f_.scene.objects())
            s.objects.push_back({o->Left.value(), o->Top.value(), o->Width.value(), o->Height.value(), o->Visible});
        for (forms::SceneObject* o : textual_)
            s.texts.push_back(o->kind() == forms::Kind::TextBox ? o->Text.str() : o->Caption.str());
        for (auto& [n, p] : fields_) s.fields.push_back(*p);
        for (forms::Timer* t : f_.clock.timers()) s.timers.push_back(t->Enabled());
        for (forms::MenuItem* m : f_.scene.menus()) s.menus.push_back(m->Enabled());
        s.focus = f_.scene.focus();
        return s;
    }

    void restore(const SavedState& s) {
        const auto& objs = f_.scene.objects();
        for (std::size_t i = 0; i < objs.size(); ++i) {
            forms::SceneObject* o = objs[i];
            const ObjState& st = s.objects[i];
            if (o->Left.value() != st.l) o->Left = st.l;
            if (o->Top.value() != st.t) o->Top = st.t;
            if (o->Width.value() != st.w) o->Width = st.w;
            if (o->Height.value() != st.h) o->Height = st.h;
            if (static_cast<bool>(o->Visible) != st.visible) o->Visible = st.visible;
        }
        for (std::size_t i = 0; i < textual_.size(); ++i) {
            forms::SceneObject* o = textual_[i];
            const std::string& now = o->kind() == forms::Kind::TextBox ? o->Text.str() : o->Caption.str();
            if (now == s.texts[i]) continue;
            if (o->kind() == forms::Kind::TextBox) {
                // Putting a saved text back is not a change the game made.
                auto handler = std::move(o->Text.onChange);
                o->Text.onChange = nullptr;
                o->Text = s.texts[i];
                o->Text.onChange = std::move(handler);
            } else {
                o->Caption = s.texts[i];
            }
        }
        for (std::size_t i = 0; i < fields_.size(); ++i) *fields_[i].second = s.fields[i];
        const auto& timers = f_.clock.timers();
        for (std::size_t i = 0; i < timers.size(); ++i) timers[i]->setEnabled(s.timers[i] != 0);
        const auto& menus = f_.scene.menus();
        for (std::size_t i = 0; i < menus.size(); ++i) menus[i]->setEnabled(s.menus[i] != 0);
        if (f_.scene.focus() != s.focus) {
            auto lost = f_.scene.focus() ? std::move(f_.scene.focus()->onLostFocus) : nullptr;
            forms::SceneObject* old = f_.scene.focus();
            f_.scene.setFocus(s.focus);
            if (old) old->onLostFocus = std::move(lost);
        }
        f_.scene.takeDirty();
    }

  private:
    frmBrisko& f_;
    std::vector<forms::SceneObject*> textual_;
    std::vector<std::pair<std::string, i16*>> fields_;
};

// A driver over the solver's own game, so that goals can be checked with the
// script runner's expectations.
class GameDriver : public bs::Driver {
  public:
    explicit GameDriver(frmBrisko& f) : f_(f) {}
    frmBrisko& game() override { return f_; }
    void next() override {}
    void key(std::int16_t) override {}
    void menu(forms::MenuItem&) override {}
    void wait(std::int64_t) override {}
    void stall(std::int64_t) override {}
    const forms::MessageBoxes& boxes() const override { return none_; }
    std::int64_t boxCount() const override { return 0; }
    bool quit() const override { return false; }

  private:
    frmBrisko& f_;
    forms::MessageBoxes none_;
};

struct Goal {
    std::string text;
    std::vector<bs::ParsedLine> checks;
    bool toward = false;  // steer the beam towards this place of Brisko's
    float towardLeft = 0, towardTop = 0;
    std::string actions;  // this goal's own keys, if any
    std::size_t beam = 0;
    int throws = -1;  // how many nuts this goal may spend; -1 for any
};

// Checks the goal's expectations on the game, without printing anything.
class GoalCheck {
  public:
    explicit GoalCheck(frmBrisko& f) : d_(f), sink_(nullptr), r_(d_, sink_, "goal") {}
    bool holds(const Goal& g) {
        const int before = r_.result().failed;
        r_.runAll(g.checks);
        return r_.result().failed == before;
    }

  private:
    GameDriver d_;
    std::ostream sink_;
    bs::Runner r_;
};

struct Action {
    std::string label;
    std::vector<std::int16_t> keys;
};

std::vector<Action> ParseActions(const std::string& list) {
    std::vector<Action> out;
    std::stringstream ss(list);
    std::string item;
    while (std::getline(ss, item, ',')) {
        Action a;
        a.label = item;
        std::stringstream ks(item);
        std::string k;
        while (ks >> k) {
            if (k == "-") continue;
            auto code = bs::KeyCode(bs::Token{k, false});
            if (!code) {
                std::cerr << "brisko-solve: unknown key '" << k << "'\n";
                std::exit(2);
            }
            a.keys.push_back(*code);
        }
        out.push_back(a);
    }
    return out;
}

std::string KeyName(std::int16_t k) {
    if (k == brisko::key::kThrow) return "space";
    if (k == brisko::key::kEsc) return "esc";
    if (k == brisko::key::kEnter) return "enter";
    if (k > ' ' && k < 127) return std::string(1, static_cast<char>(k));
    return "#" + std::to_string(k);
}

struct Record {
    int parent;
    int action;
};

}  // namespace

int main(int argc, char** argv) {
    std::string actionList = "-,6,4,8,2,0,0 6,0 4,space";
    std::size_t beam = 40000;
    int maxTicks = 600;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--actions" && i + 1 < argc) {
            actionList = argv[++i];
        } else if (a == "--beam" && i + 1 < argc) {
            beam = std::stoul(argv[++i]);
        } else if (a == "--max-ticks" && i + 1 < argc) {
            maxTicks = std::stoi(argv[++i]);
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() < 2) {
        std::cerr << "usage: brisko-solve [--actions LIST] [--beam N] [--max-ticks N] START.bsk GOAL...\n";
        return 2;
    }

    std::string why;
    const auto start = bs::ReadScript(positional[0], &why);
    if (!start) {
        std::cerr << "brisko-solve: " << bs::CannotRead(positional[0], why) << "\n";
        return 2;
    }
    bs::HeadlessDriver driver;
    frmBrisko& f = driver.game();
    {
        bs::Runner r(driver, std::cerr, positional[0]);
        r.runAll(*start);
        if (r.result().failed) {
            std::cerr << "brisko-solve: the start script fails\n";
            return 1;
        }
    }
    if (!f.tmrmove.Enabled() || f.scene.focus() != &f.clicker) {
        std::cerr << "brisko-solve: the start script must end in play\n";
        return 1;
    }

    std::vector<Goal> goals;
    for (std::size_t i = 1; i < positional.size(); ++i) {
        Goal g;
        g.text = positional[i];
        std::stringstream ss(positional[i]);
        std::string part;
        int n = 0;
        while (std::getline(ss, part, ';')) {
            while (!part.empty() && part[0] == ' ') part.erase(0, 1);
            if (part.rfind("toward ", 0) == 0) {
                g.toward = std::sscanf(part.c_str() + 7, "%f %f", &g.towardLeft, &g.towardTop) == 2;
                continue;
            }
            if (part.rfind("actions ", 0) == 0) {
                g.actions = part.substr(8);
                continue;
            }
            if (part.rfind("throws ", 0) == 0) {
                g.throws = std::stoi(part.substr(7));
                continue;
            }
            if (part.rfind("beam ", 0) == 0) {
                g.beam = std::stoul(part.substr(5));
                continue;
            }
            bs::ParsedLine p = bs::ParseLine("expect " + part, ++n);
            if (!p.error.empty()) {
                std::cerr << "brisko-solve: goal '" << part << "': " << p.error << "\n";
                return 2;
            }
            g.checks.push_back(p);
        }
        goals.push_back(g);
    }

    Saver saver(f);
    GoalCheck check(f);
    SavedState current = saver.save();
    std::vector<std::string> script;
    for (const Goal& goal : goals) {
        saver.restore(current);
        if (check.holds(goal)) continue;
        const std::vector<Action> actions = ParseActions(goal.actions.empty() ? actionList : goal.actions);
        const std::size_t width = goal.beam ? goal.beam : beam;
        const double nutsAtStart = brisko::ReadLenient(f.txtnuts.Text.str());
        std::size_t briskoAt = 0;
        for (std::size_t i = 0; i < f.scene.objects().size(); ++i)
            if (f.scene.objects()[i] == &f.brisko) briskoAt = i;
        auto distance = [&goal, briskoAt](const SavedState& s) {
            return std::abs(s.objects[briskoAt].l - goal.towardLeft) + std::abs(s.objects[briskoAt].t - goal.towardTop);
        };
        std::vector<Record> records;
        std::vector<std::pair<int, SavedState>> frontier;  // record index, state
        frontier.emplace_back(-1, current);
        int found = -1;
        SavedState foundState;
        for (int tick = 1; tick <= maxTicks && found < 0 && !frontier.empty(); ++tick) {
            std::vector<std::pair<int, SavedState>> next;
            std::unordered_set<std::uint64_t> seen;
            for (const auto& [rec, snap] : frontier) {
                for (std::size_t a = 0; a < actions.size() && found < 0; ++a) {
                    saver.restore(snap);
                    for (std::int16_t k : actions[a].keys) bs::DeliverKey(f, k);
                    f.clock.advanceBy(50);
                    if (f.pose == brisko::kDead) continue;
                    if (goal.throws >= 0 && brisko::ReadLenient(f.txtnuts.Text.str()) < nutsAtStart - goal.throws)
                        continue;
                    if (!seen.insert(std::hash<std::string>{}(brisko::TimelessDump(f))).second) continue;
                    SavedState s = saver.save();
                    records.push_back({rec, static_cast<int>(a)});
                    const int id = static_cast<int>(records.size()) - 1;
                    if (check.holds(goal)) {
                        found = id;
                        foundState = s;
                        break;
                    }
                    // A state out of play (level over, paused) is not explored further.
                    if (!f.tmrmove.Enabled()) continue;
                    next.emplace_back(id, std::move(s));
                }
                if (found >= 0) break;
            }
            if (next.size() > width) {
                if (goal.toward) {
                    std::stable_sort(next.begin(), next.end(), [&](const auto& a, const auto& b) {
                        return distance(a.second) < distance(b.second);
                    });
                }
                next.resize(width);
            }
            if (tick % 10 == 0) std::fprintf(stderr, "tick %d: %zu states\n", tick, next.size());
            frontier = std::move(next);
        }
        if (found < 0) {
            std::cerr << "brisko-solve: goal not reached: " << goal.text << "\n";
            for (const auto& l : script) std::cout << l << "\n";
            return 1;
        }
        std::vector<int> path;
        for (int r = found; r >= 0; r = records[static_cast<std::size_t>(r)].parent)
            path.push_back(records[static_cast<std::size_t>(r)].action);
        std::reverse(path.begin(), path.end());
        script.push_back("# goal: " + goal.text);
        int idle = 0;
        for (int a : path) {
            const Action& act = actions[static_cast<std::size_t>(a)];
            if (act.keys.empty()) {
                ++idle;
                continue;
            }
            if (idle) script.push_back("ticks " + std::to_string(idle));
            idle = 0;
            for (std::int16_t k : act.keys) script.push_back("key " + KeyName(k));
            ++idle;
        }
        if (idle) script.push_back("ticks " + std::to_string(idle));
        current = foundState;
        // Each goal's inputs are written as soon as they are found.
        for (const auto& l : script) std::cout << l << "\n";
        std::cout.flush();
        script.clear();
    }
    return 0;
}
