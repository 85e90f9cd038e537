// A window system that shows nothing: it records the message boxes, the
// requests to quit and the window size the game asks for. Headless runs of
// the game (scripts, the soak, the solver, tests, benchmarks, the fuzzer)
// stand the game window on it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "forms/forms.h"

namespace forms {

class HeadlessHost : public Host {
  public:
    void MsgBox(const std::string& caption, const std::string& text) override { boxes.emplace_back(caption, text); }
    void Quit() override { ++quits; }
    void SetWindowSize(float widthTwips, float heightTwips) override {
        width = widthTwips;
        height = heightTwips;
    }
    bool quit() const { return quits > 0; }

    std::vector<std::pair<std::string, std::string>> boxes;  // caption, text; oldest first
    int quits = 0;
    float width = 0, height = 0;  // the last size asked for, in twips
};

}  // namespace forms
