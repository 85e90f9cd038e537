// The headless driver: a game with no window, played straight through its
// handlers, and the script files run on it.
#include "files/files.h"
#include "game/state_dump.h"
#include "script/script.h"

namespace brisko::script {

// A key that no route takes is dropped without a sound, just as an unhandled key press would be.
void DeliverKey(frmBrisko& f, std::int16_t code) {
    if (const forms::KeyRoute route = f.scene.routeKey(code)) route();
}

// Focus moves to cmdgo before the click, as it would for a real mouse click. A button with no
// click handler still takes the focus.
void PressNext(frmBrisko& f) {
    f.cmdgo.SetFocus();
    if (f.cmdgo.onClick) f.cmdgo.onClick();
}

// game_ keeps a reference to *host_, so host_ must be built first; member initializers run in
// declaration order, not list order. Form_Load runs here, so the first script line already sees a
// loaded game.
HeadlessDriver::HeadlessDriver(bool recordCues)
    : host_(std::make_unique<forms::HeadlessHost>(recordCues)), game_(std::make_unique<frmBrisko>(*host_)) {
    game_->Form_Load();
}

HeadlessDriver::~HeadlessDriver() = default;

void HeadlessDriver::next() { PressNext(*game_); }
void HeadlessDriver::key(std::int16_t code) { DeliverKey(*game_, code); }
void HeadlessDriver::menu(forms::MenuItem& item) { item.choose(); }
void HeadlessDriver::wait(std::int64_t ms) { game_->clock.advanceBy(ms); }
void HeadlessDriver::stall(std::int64_t ms) { game_->clock.catchUpTo(game_->clock.now() + ms); }
const forms::MessageBoxes& HeadlessDriver::boxes() const { return host_->boxes; }
std::int64_t HeadlessDriver::boxCount() const { return host_->boxCount; }
bool HeadlessDriver::quit() const { return host_->quit(); }
void HeadlessDriver::forgetQuit() { host_->quits = 0; }
const std::vector<std::string>& HeadlessDriver::cues() const { return host_->cues; }

// Every parsed line goes to the runner, including lines that carry only an error, so the runner
// reports them in order. finalHash may be null; when it is given, the hash is taken after the last
// line has run.
Result RunText(const std::string& name, const std::string& text, std::ostream& out,
               std::optional<std::uint64_t>* finalHash) {
    HeadlessDriver d;
    Runner r(d, out, name);
    LineReader reader(text);
    ParsedLine p;
    while (reader.next(p)) r.run(p);
    if (finalHash) *finalHash = StateHash(d.game());
    return r.result();
}

// When the file cannot be read, the reason is written and Result{0, 1} comes back without running
// anything. Reports name the file by its file name, not its full path.
Result RunFile(const std::string& path, std::ostream& out, std::optional<std::uint64_t>* finalHash) {
    const ScriptText s = ReadScriptText(path);
    if (!s.error.empty()) {
        out << CannotRead(path, s.error) << "\n";
        return Result{0, 1};
    }
    return RunText(files::FileName(path), s.text, out, finalHash);
}

}  // namespace brisko::script
