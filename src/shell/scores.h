// The best scores: the ten best games, kept between runs and shown from the
// Information menu (a box of the face: the game's own screens stay as they
// are).
//
// A game enters the table when it ends, lost or won (LevelTimer::onGameEnd):
// its score, the level it reached, the date the face gives as text, and its
// time in play. Higher scores stand higher; between equal scores the one
// that reached further, then the quicker one, then the one that was there
// first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brisko::shell {

struct ScoreEntry {
    std::int64_t score = 0;
    int level = 0;
    std::string date;  // as the face writes it: one line, at most kLongestDate bytes
    std::int64_t playedMs = 0;
    bool operator==(const ScoreEntry&) const = default;
};

class BestScores {
  public:
    static constexpr std::size_t kKept = 10;
    static constexpr std::size_t kLongestDate = 40;
    static constexpr std::size_t kLongestText = 4096;

    // Best first.
    const std::vector<ScoreEntry>& entries() const { return entries_; }
    // Whether `a` stands above `b`.
    static bool Above(const ScoreEntry& a, const ScoreEntry& b);

    // Puts a game in the table: its place (0 is the best), or nothing when
    // it does not make the ten, or is not a game (a score below 0, a level
    // outside 1 to 12, a time below 0). A date with a line break or longer
    // than kLongestDate is cut to what fits.
    std::optional<std::size_t> insert(ScoreEntry e);

    // As text, one line a game, best first:
    //   brisko-scores 1
    //   score 75135 level 12 played 612400 date "2026-12-13 18:45"
    std::string text() const;
    // The table a text holds. A text that is not one (a line it cannot
    // read, more than ten games, games out of order, longer than
    // kLongestText) gives an empty table and `message` says so, once.
    static BestScores Read(const std::string& text, std::string* message = nullptr);

    bool operator==(const BestScores&) const = default;

  private:
    std::vector<ScoreEntry> entries_;
};

}  // namespace brisko::shell
