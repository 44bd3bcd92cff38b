#pragma once

#include <QHeaderView>

namespace kolvane {

// A header of the world table that measures itself once for what it shows.
// Qt's header measures up to two hundred of its sections every time the view
// lays itself out, dozens of times while a large table opens; what it shows
// changes only with the count of sections, their texts and icons, the font or
// the style, so it is measured again only after one of those.
class MeasuredHeader final : public QHeaderView {
    Q_OBJECT

public:
    explicit MeasuredHeader(Qt::Orientation orientation, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    void setModel(QAbstractItemModel* model) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    mutable QSize measured_;
    mutable int measuredCount_ = -1;
};

}  // namespace kolvane
