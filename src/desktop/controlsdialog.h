// View > Controls: the player's keys. A table of every action (shell/
// controls.h) with its two keys and the pad button that does it; a click on
// a key's place, then a key pressed, puts that key there (Delete clears the
// chosen place). The presets fill the table at once. A key used twice is
// named in a warning, and the table cannot be taken until it is resolved.
#pragma once

#include <QDialog>
#include <optional>
#include <utility>

#include "shell/controls.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace brisko::desktop {

class ControlsDialog : public QDialog {
    Q_OBJECT

  public:
    ControlsDialog(const shell::Bindings& keys, QWidget* parent = nullptr);

    // The keys as the table holds them now.
    const shell::KeyTable& keys() const { return keys_; }
    void usePreset(shell::Preset p);
    // The place that takes the next key pressed: row (an action, as
    // shell::Actions()) and place (0 or 1); none when waiting for a click.
    std::optional<std::pair<int, int>> waiting() const { return waiting_; }
    QTableWidget* table() const { return table_; }
    QPushButton* okButton() const { return ok_; }
    QLabel* warning() const { return warning_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refresh();
    void cellClicked(int row, int column);

    shell::KeyTable keys_;
    std::optional<std::pair<int, int>> waiting_;
    QTableWidget* table_ = nullptr;
    QLabel* warning_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace brisko::desktop
