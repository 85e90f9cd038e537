// A headless window system for tests: it records message boxes, quitting and
// the window size instead of showing anything.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "forms/forms.h"

namespace brisko::testing {

class RecordingHost : public forms::Host {
  public:
    void MsgBox(const std::string& caption, const std::string& text) override { boxes.emplace_back(caption, text); }
    void Quit() override { ++quits; }
    void SetWindowSize(float w, float h) override {
        width = w;
        height = h;
    }
    std::vector<std::pair<std::string, std::string>> boxes;
    int quits = 0;
    float width = 0, height = 0;
};

}  // namespace brisko::testing
