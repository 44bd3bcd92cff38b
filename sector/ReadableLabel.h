#pragma once

#include <QLabel>

namespace kolvane {

// A label of the window's own words that a user may want to select and copy
// (a message, the batch total, what an edit changed), wrapped to the width
// it is given and named for a screen reader.
inline QLabel* MakeReadableLabel(const QString& objectName, const QString& accessibleName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAccessibleName(accessibleName);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

}  // namespace kolvane
