#pragma once

#include "charts/ProductChart.h"
#include "report/NumberFormat.h"
#include "sector/PictureView.h"

#include <optional>

namespace kolvane {

// The bar chart of every world's final gross world product, in the table's
// order, with the selected world's bar marked. A bar is chosen by a click or
// by the arrow keys (Home and End for the first and last), which selects
// its world in the table. It is as tall as its bars need; the window shows
// it in a scrolling pane.
class ProductChartView final : public PictureView {
    Q_OBJECT

public:
    ProductChartView(const NumberSeparators& separators, QWidget* parent);

    void Show(ProductChart chart);
    // Marks a bar (the selected world), or none.
    void Mark(std::optional<std::size_t> bar);
    std::optional<std::size_t> Marked() const { return marked_; }
    const ProductChart& Chart() const { return chart_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user chose a bar.
    void BarChosen(std::size_t bar);

protected:
    void Paint(QPainter& painter, const QRectF& area) const override;
    QSize PictureSize() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double ChartHeight() const;
    void Choose(std::size_t bar);

    NumberSeparators separators_;
    ProductChart chart_;
    std::optional<std::size_t> marked_;
};

}  // namespace kolvane
