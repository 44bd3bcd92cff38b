#pragma once

#include "sheet/SheetOptions.h"

#include <QDialog>
#include <QPageSize>

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace kolvane {

// What the economy sheet shows and the paper it is laid out on, asked before
// printing or exporting it: the referee's sheet or the players' handout,
// and what goes on it besides the table and the reports. The last choices
// are kept for the next time.
class SheetOptionsDialog final : public QDialog {
public:
    SheetOptionsDialog(const QString& actionName, QWidget* parent);

    SheetOptions Options() const;
    QPageSize::PageSizeId Paper() const;
    // Keeps the choices for the next sheet.
    void Remember() const;

private:
    void FollowKind();

    QRadioButton* referee_;
    QRadioButton* handout_;
    QCheckBox* explanations_;
    QCheckBox* histograms_;
    QCheckBox* chart_;
    QComboBox* paper_;
};

}  // namespace kolvane
