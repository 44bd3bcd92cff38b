#pragma once

#include <QListWidget>

namespace kolvane {

// A list whose every navigation key (arrows, Home, End, Page Up and Down, a
// typed digit) selects the item it lands on, so that the key chooses it,
// even when the key does not move the cursor (Home on the first item).
class ChoiceList final : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace kolvane
