// The window's side of the player's extras (shell/extras.h): the texts kept
// as files beside the settings, the lines and the ghost drawn over the
// scene, Continue and the best scores' box. The rules are the shell's.
#pragma once

#include <QPainter>
#include <QRect>
#include <memory>
#include <vector>

#include "desktop/sceneview.h"
#include "shell/extras.h"
#include "shell/session.h"

namespace brisko::desktop {

class ExtrasFace {
  public:
    // Nothing kept until keepIn; messages go to `tell`.
    ExtrasFace(shell::Session& session, SceneView& view, std::function<void(const std::string&)> tell);
    // Kept in `folder` from now on (the settings' folder).
    void keepIn(const std::string& folder);

    shell::Extras& extras() { return *extras_; }
    // After anything reached the game: repaints what changed of the lines
    // and the ghost.
    void refresh();
    // The box of the best scores (Information > Best Scores).
    std::string bestScoresText() const { return extras_->scoresText(); }

  private:
    void paint(QPainter& p, const QRect& area);
    std::vector<QRect> places() const;

    SceneView& view_;
    std::unique_ptr<shell::Extras> extras_;
    std::uint64_t version_ = 0;
    std::vector<QRect> painted_;
};

}  // namespace brisko::desktop
