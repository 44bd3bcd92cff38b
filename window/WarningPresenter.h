#pragma once

#include <QString>

class QWidget;

namespace kolvane {

// How the window tells the user that saving or printing did not work. The
// program shows a warning box; tests record the message instead of waiting
// for someone to press OK.
class WarningPresenter {
public:
    virtual ~WarningPresenter() = default;
    virtual void ShowWarning(QWidget* parent, const QString& title, const QString& message) = 0;
};

class MessageBoxWarnings final : public WarningPresenter {
public:
    void ShowWarning(QWidget* parent, const QString& title, const QString& message) override;
};

}  // namespace kolvane
