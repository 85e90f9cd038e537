/*
 * Wires shell::Extras into the window. It builds them with a keeper that keeps nothing until
 * keepIn supplies a folder keeper, a clock giving local time as text, and the tell callback. It
 * then registers an overlay that draws the ghost and the lines over the scene. refresh compares
 * the extras' version with the one last painted and invalidates both the old and the new places.
 */
#include "desktop/extras.h"

#include <QDateTime>

namespace brisko::desktop {

namespace {

// A place PixelRect cannot give becomes an empty QRect, which intersects no area and is never
// painted.
QRect Place(const forms::Rect& twips) { return PixelRect(twips).value_or(QRect()); }

// A line of the window's own: white on the floor slab's black, its own font.
void PaintLine(QPainter& p, const shell::FaceLine& line) {
    const QRect r = Place(line.place);
    p.save();
    p.fillRect(r, Qt::black);
    QFont font(QStringLiteral("Liberation Sans"));
    // The font is two thirds of the line's height and at least 10 pixels: a 30-pixel line gets 20.
    font.setPixelSize(std::max(10, r.height() * 2 / 3));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, QString::fromStdString(line.text));
    p.restore();
}

}  // namespace

ExtrasFace::ExtrasFace(shell::Session& session, SceneView& view, std::function<void(const std::string&)> tell)
    : view_(view) {
    // Tools and tests keep nothing.
    shell::Keeper keeper;
    keeper.read = [](const std::string&, std::string*) { return std::optional<std::string>(); };
    keeper.write = [](const std::string&, const std::string&) { return std::string(); };
    keeper.remove = [](const std::string&) {};
    keeper.putAside = [](const std::string&) { return true; };
    extras_ = std::make_unique<shell::Extras>(
        session, std::move(keeper),
        [] { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString(); },
        std::move(tell));
    view_.setOverlay([this](QPainter& p, const QRect& area) { paint(p, area); });
}

void ExtrasFace::keepIn(const std::string& folder) {
    // An empty folder leaves the current keeper in place.
    if (!folder.empty()) extras_->keepIn(shell::FolderKeeper(folder));
}

std::vector<QRect> ExtrasFace::places() const {
    std::vector<QRect> out;
    for (const auto& line : {extras_->timerLine(), extras_->newsLine(), extras_->continueLine()})
        if (line) out.push_back(Place(line->place));
    if (const auto g = extras_->ghost()) out.push_back(Place(g->place));
    return out;
}

void ExtrasFace::refresh() {
    if (extras_->version() == version_) return;
    version_ = extras_->version();
    // The old places are repainted first so a line that moved or vanished is erased, then the new
    // ones are drawn.
    for (const QRect& r : painted_) view_.updateScene(r);
    painted_ = places();
    for (const QRect& r : painted_) view_.updateScene(r);
}

void ExtrasFace::paint(QPainter& p, const QRect& area) {
    if (const auto g = extras_->ghost()) {
        const QRect r = Place(g->place);
        // The ghost is drawn first at half opacity, so the lines paint over it.
        if (r.intersects(area)) view_.paintPicture(p, g->picture, r, 0.5);
    }
    for (const auto& line : {extras_->timerLine(), extras_->newsLine(), extras_->continueLine()})
        if (line && Place(line->place).intersects(area)) PaintLine(p, *line);
}

}  // namespace brisko::desktop
