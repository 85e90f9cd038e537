/*
 * Keeps the best games in order and turns the table into text and back. insert trims the date,
 * finds the game's place with Above and keeps at most kKept entries. text writes the header line
 * and then one line a game. Read tokenizes each line with the script tokenizer and checks, in
 * turn, the header, the shape of each line, the ranges and the order. At the first fault it gives
 * an empty table and a message.
 */
#include "shell/scores.h"

#include <algorithm>

#include "script/script.h"
#include "shell/tabletext.h"
#include "shell/timetrial.h"

namespace brisko::shell {

namespace {

constexpr const char* kScoresHeader = "brisko-scores 1";

// The same test guards insert and Read, so a table read back can hold only games that insert could
// have put in it.
bool Valid(const ScoreEntry& e) {
    return e.score >= 0 && e.level >= kFirstLevel && e.level <= kLastLevel && e.playedMs >= 0 &&
           e.date.size() <= BestScores::kLongestDate && e.date.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

bool BestScores::Above(const ScoreEntry& a, const ScoreEntry& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.level != b.level) return a.level > b.level;
    return a.playedMs < b.playedMs;
}

std::optional<std::size_t> BestScores::insert(ScoreEntry e) {
    // find_first_of gives npos when there is no line break, and substr(0, npos) then keeps the
    // whole date.
    e.date = e.date.substr(0, e.date.find_first_of("\r\n"));
    if (e.date.size() > kLongestDate) e.date.resize(kLongestDate);
    if (!Valid(e)) return std::nullopt;
    // After every game it does not stand above: the one there first stays first.
    const auto at = std::find_if(entries_.begin(), entries_.end(), [&e](const ScoreEntry& k) { return Above(e, k); });
    const auto place = static_cast<std::size_t>(at - entries_.begin());
    // A place of kKept or more is outside the ten, and the table is left untouched.
    if (place >= kKept) return std::nullopt;
    entries_.insert(at, std::move(e));
    // Inserting into a full table pushes the last game out, so the size stays at kKept.
    if (entries_.size() > kKept) entries_.pop_back();
    return place;
}

std::string BestScores::text() const {
    std::string out = std::string(kScoresHeader) + "\n";
    for (const ScoreEntry& e : entries_)
        out += "score " + std::to_string(e.score) + " level " + std::to_string(e.level) + " played " +
               std::to_string(e.playedMs) + " date " + script::QuoteText(e.date) + "\n";
    return out;
}

BestScores BestScores::Read(const std::string& text, std::string* message) {
    // Writes the message and gives an empty table; a line of 0 leaves the line number out of the
    // message.
    const auto refuse = [message](int line, const std::string& why) {
        if (message)
            *message = "The best scores could not be read (" + (line > 0 ? "line " + std::to_string(line) + ": " : "") +
                       why + "); the table starts afresh.";
        return BestScores();
    };
    // The length is checked before any line is tokenized.
    if (text.size() > kLongestText) return refuse(0, "too long");
    BestScores table;
    TableLines lines(text);
    std::string_view line;
    bool header = false;
    while (lines.next(line)) {
        const int n = lines.number();
        std::vector<script::Token> t;
        if (script::Tokenize(std::string(line), t)) return refuse(n, "a broken line");
        // Blank lines give no tokens and are skipped, before the header and after it.
        if (t.empty()) continue;
        if (!header) {
            // The header is two tokens which, joined by one space, must equal kScoresHeader.
            if (t.size() != 2 || t[0].text + " " + t[1].text != kScoresHeader) return refuse(n, "not a table of scores");
            header = true;
            continue;
        }
        // A game line has eight tokens: the four keywords at even places, each followed by its
        // value, and the date quoted.
        if (t.size() != 8 || t[0].text != "score" || t[2].text != "level" || t[4].text != "played" ||
            t[6].text != "date" || !t[7].quoted)
            return refuse(n, "a line that is not a game");
        const auto score = TableNumber(t[1].text), level = TableNumber(t[3].text), played = TableNumber(t[5].text);
        // The level is range-checked before it is narrowed to int.
        if (!score || !level || !played || *level < kFirstLevel || *level > kLastLevel)
            return refuse(n, "a number out of range");
        const ScoreEntry e{*score, static_cast<int>(*level), t[7].text, *played};
        if (!Valid(e)) return refuse(n, "a game out of range");
        if (table.entries_.size() >= kKept) return refuse(n, "more than ten games");
        // Games must come best first; equal games may follow one another, so ties keep the order
        // they were written in.
        if (!table.entries_.empty() && Above(e, table.entries_.back())) return refuse(n, "games out of order");
        table.entries_.push_back(e);
    }
    // A text with no header, whether empty or only blank lines, is refused.
    if (!header) return refuse(0, "empty");
    return table;
}

}  // namespace brisko::shell
