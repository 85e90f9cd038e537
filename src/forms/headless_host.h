// A window system that shows nothing: it records the message boxes, the
// requests to quit and the window size the game asks for, and the cues when
// asked to. Headless runs of
// the game (scripts, the soak, the solver, tests, benchmarks, the fuzzer)
// stand the game window on it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/forms.h"

namespace forms {

class HeadlessHost : public Host {
  public:
    explicit HeadlessHost(bool recordCues = false) : recordCues_(recordCues) {}
    void MsgBox(const std::string& caption, const std::string& text) override { boxes.emplace_back(caption, text); }
    void Quit() override { ++quits; }
    void SetWindowSize(float widthTwips, float heightTwips) override {
        width = widthTwips;
        height = heightTwips;
    }
    void Cue(std::string_view name) override {
        if (recordCues_) cues.emplace_back(name);
    }
    bool quit() const { return quits > 0; }

    std::vector<std::pair<std::string, std::string>> boxes;  // caption, text; oldest first
    int quits = 0;
    float width = 0, height = 0;  // the last size asked for, in twips
    std::vector<std::string> cues;  // oldest first, when recorded

  private:
    bool recordCues_;
};

}  // namespace forms
