/*
 * Builds the Controls dialog around a copy of the bindings, held as a key table. The table has one
 * row per action, with columns for its caption, two key places and its pad buttons. A click on a
 * key place sets waiting_, and the filter on the table then puts the next key press into that
 * place. refresh redraws every cell from keys_ and waiting_, names any key used twice and disables
 * OK until no key is. A preset replaces keys_ whole and ends any wait; the caller reads keys()
 * once exec accepts.
 */
#include "desktop/controlsdialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "desktop/keymap.h"

namespace brisko::desktop {

namespace {

// Column 0 holds the caption, columns 1 and 2 hold an action's keys at place column minus
// kFirstKeyColumn, and column 3 lists its pad buttons.
constexpr int kFirstKeyColumn = 1, kPadColumn = 3;

// Captions are indexed by the button's value, so their order has to follow PadButton's; a value
// past the end, such as Count, gives an empty string.
QString PadCaption(shell::PadButton b) {
    static const char* const kNames[] = {"A (bottom)", "B (right)", "X (left)", "Y (top)", "Back",  "Guide",
                                         "Start",      "D-pad up",  "D-pad down", "D-pad left", "D-pad right"};
    const auto i = static_cast<std::size_t>(b);
    return i < std::size(kNames) ? QString::fromUtf8(kNames[i]) : QString();
}

}  // namespace

ControlsDialog::ControlsDialog(const shell::Bindings& keys, QWidget* parent)
    : QDialog(parent), keys_(shell::TableOf(keys)) {
    setWindowTitle(tr("Controls"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Click a key's place, then press the key you want there (Delete clears it).")));

    table_ = new QTableWidget(shell::kActionCount, 4, this);
    table_->setHorizontalHeaderLabels({tr("Action"), tr("Key"), tr("Other key"), tr("Pad")});
    table_->verticalHeader()->hide();
    // Cells never open an editor: a key reaches a place only through eventFilter.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The filter sees the table's key presses before the table or the dialog does, so arrows, Tab
    // and Esc can be taken as keys while a place waits.
    table_->installEventFilter(this);
    connect(table_, &QTableWidget::cellClicked, this, &ControlsDialog::cellClicked);
    layout->addWidget(table_);

    auto* presets = new QHBoxLayout;
    presets->addWidget(new QLabel(tr("Start from:")));
    for (const shell::PresetInfo& p : shell::Presets()) {
        auto* b = new QPushButton(QString::fromUtf8(p.caption), this);
        b->setObjectName(QStringLiteral("preset_") + QString::fromUtf8(p.name));
        // No button becomes the dialog's default, so Enter presses neither a preset nor OK.
        b->setAutoDefault(false);
        // The preset is copied into the lambda, which outlives the loop's p.
        connect(b, &QPushButton::clicked, this, [this, preset = p.preset] { usePreset(preset); });
        presets->addWidget(b);
    }
    presets->addStretch();
    layout->addLayout(presets);

    warning_ = new QLabel(this);
    warning_->setStyleSheet(QStringLiteral("color: #b00000"));
    warning_->setWordWrap(true);
    layout->addWidget(warning_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    refresh();
    // Columns are sized only after refresh has filled the cells; the minimum width leaves 40
    // pixels beyond the header's length.
    table_->resizeColumnsToContents();
    table_->setMinimumWidth(table_->horizontalHeader()->length() + 40);
}

void ControlsDialog::usePreset(shell::Preset p) {
    keys_ = shell::TableOf(shell::PresetBindings(p));
    waiting_.reset();
    refresh();
}

void ControlsDialog::cellClicked(int row, int column) {
    // A click on the caption or pad column leaves any wait as it was; column 2 becomes place 1.
    if (column < kFirstKeyColumn || column >= kPadColumn) return;
    // A later click moves the wait to the new place.
    waiting_ = std::make_pair(row, column - kFirstKeyColumn);
    refresh();
}

// While a place waits for its key, every key pressed goes there, Esc and
// Tab included: they are keys a player may want.
bool ControlsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != table_ || event->type() != QEvent::KeyPress || !waiting_) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const auto [row, place] = *waiting_;
    std::string& slot = keys_[static_cast<std::size_t>(row)][static_cast<std::size_t>(place)];
    // Delete on the number pad does not clear the place: it goes through KeyName like any other
    // key.
    if (key->key() == Qt::Key_Delete && !(key->modifiers() & Qt::KeypadModifier)) {
        slot.clear();
    } else {
        const std::string name = KeyName(key->key(), key->modifiers());
        // Returning true swallows the key, so it neither moves the selection nor closes the
        // dialog.
        if (!shell::KnownKey(name)) return true;  // a key the game cannot take: still waiting
        slot = name;
    }
    waiting_.reset();
    refresh();
    return true;
}

void ControlsDialog::refresh() {
    const auto actions = shell::Actions();
    for (int row = 0; row < static_cast<int>(actions.size()); ++row) {
        const shell::ActionInfo& a = actions[static_cast<std::size_t>(row)];
        const auto set = [this, row](int column, const QString& text) {
            QTableWidgetItem* item = table_->item(row, column);
            // Items are made on the first refresh and reused after that.
            if (!item) table_->setItem(row, column, item = new QTableWidgetItem);
            item->setText(text);
        };
        set(0, QString::fromUtf8(a.caption));
        for (int place = 0; place < static_cast<int>(shell::kKeysPerAction); ++place) {
            const std::string& k = keys_[static_cast<std::size_t>(row)][static_cast<std::size_t>(place)];
            const bool here = waiting_ && waiting_->first == row && waiting_->second == place;
            set(kFirstKeyColumn + place, here      ? tr("Press a key...")
                                         : k.empty() ? QString()
                                                     : QString::fromStdString(shell::KeyCaption(k)));
        }
        QStringList pad;
        // Entries equal to Count are skipped, and the rest are joined with " or ".
        for (shell::PadButton b : a.pad)
            if (b != shell::PadButton::Count) pad << PadCaption(b);
        set(kPadColumn, pad.join(tr(" or ")));
    }
    QStringList twice;
    for (const std::string& k : shell::DuplicateKeys(keys_)) twice << QString::fromStdString(shell::KeyCaption(k));
    warning_->setText(twice.isEmpty() ? QString()
                                      : tr("Used twice: %1. Give each key one action to take these keys.")
                                            .arg(twice.join(QStringLiteral(", "))));
    // While any key appears twice, OK cannot be pressed, so the dialog cannot be accepted through
    // it with a duplicate.
    ok_->setEnabled(twice.isEmpty());
}

}  // namespace brisko::desktop
