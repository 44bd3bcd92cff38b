#pragma once

#include "window/FormWidgets.h"

#include <QAccessible>

namespace kolvane {

// What a screen reader says for the controls whose captions do not say it
// themselves: each list is named after its heading, the picture after the
// program, the two text boxes after what they hold; the check boxes say
// what kind of code they tick.
void DescribeForAssistiveTechnology(const FormWidgets& widgets);

// Gives the controls their accessible names once an assistive technology
// listens, at once if one already does. Every name set announces itself to
// the accessibility bridge, which while nobody listens would only slow the
// window's start.
class AccessibleNaming final : public QAccessible::ActivationObserver {
public:
    explicit AccessibleNaming(const FormWidgets& widgets);
    ~AccessibleNaming() override;
    AccessibleNaming(const AccessibleNaming&) = delete;
    AccessibleNaming& operator=(const AccessibleNaming&) = delete;

    void accessibilityActiveChanged(bool active) override;

private:
    const FormWidgets& widgets_;
    bool named_ = false;
};

}  // namespace kolvane
