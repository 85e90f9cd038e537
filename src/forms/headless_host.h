// A window system that shows nothing: it records the message boxes (the last
// few, and how many), the requests to quit and the window size the game asks
// for, and the cues when asked to. Headless runs of the game (scripts, the
// soak, the solver, tests, benchmarks, the fuzzer) stand the game window on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/forms.h"

namespace forms {

// Message boxes, caption and text, oldest first.
using MessageBoxes = std::deque<std::pair<std::string, std::string>>;
// How many of the last boxes a host keeps: a long run shows boxes without
// end, and only the last ones are ever looked at.
inline constexpr std::size_t kBoxesKept = 16;

// Keeps `box` as the newest of `boxes`, letting the oldest go past kBoxesKept.
inline void KeepBox(MessageBoxes& boxes, std::string caption, std::string text) {
    boxes.emplace_back(std::move(caption), std::move(text));
    if (boxes.size() > kBoxesKept) boxes.pop_front();
}

class HeadlessHost : public Host {
  public:
    explicit HeadlessHost(bool recordCues = false) : recordCues_(recordCues) {}
    void MsgBox(const std::string& caption, const std::string& text) override {
        ++boxCount;
        KeepBox(boxes, caption, text);
    }
    void Quit() override { ++quits; }
    void SetWindowSize(float widthTwips, float heightTwips) override {
        width = widthTwips;
        height = heightTwips;
    }
    void Cue(std::string_view name) override {
        if (recordCues_) cues.emplace_back(name);
    }
    bool quit() const { return quits > 0; }

    MessageBoxes boxes;  // the last kBoxesKept, oldest first
    std::int64_t boxCount = 0;  // every box shown
    int quits = 0;
    float width = 0, height = 0;  // the last size asked for, in twips
    std::vector<std::string> cues;  // oldest first, when recorded

  private:
    bool recordCues_;
};

}  // namespace forms
