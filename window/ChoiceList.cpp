#include "window/ChoiceList.h"

#include <QKeyEvent>

namespace kolvane {
namespace {

bool IsNavigationKey(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

}  // namespace

void ChoiceList::keyPressEvent(QKeyEvent* event) {
    QListWidget::keyPressEvent(event);
    // The key chose already if it moved the cursor; if it left the cursor
    // where it was, the item it landed on is the one under the cursor. A
    // typed character lands there only if it names that item.
    QListWidgetItem* landed = currentItem();
    if (landed == nullptr || !selectedItems().isEmpty() || !isEnabled()) return;
    const bool named = !event->text().isEmpty() && landed->text().compare(event->text(), Qt::CaseInsensitive) == 0;
    if (IsNavigationKey(event->key()) || named) landed->setSelected(true);
}

}  // namespace kolvane
