#pragma once

#include "charts/PictureBytes.h"

#include <QImage>
#include <QWidget>

class QPainter;

namespace kolvane {

// A chart in the window, drawn by the same painting on the screen, on the
// clipboard and into a PNG or SVG file, so each is the picture the user sees.
// Until there is something to show it says why not.
class PictureView : public QWidget {
public:
    explicit PictureView(QWidget* parent);

    bool HasPicture() const { return shown_; }
    void Clear(const QString& why);

    // The picture at its own size: an image for the clipboard, and file bytes.
    QImage Picture() const;
    QByteArray Png() const;
    QByteArray Svg() const;

protected:
    // A subclass has something to show: its title, and a sentence that tells
    // a screen reader (and the tooltip) what the picture shows.
    void Shown(const QString& title, const QString& description);
    const QString& Title() const { return title_; }
    virtual void Paint(QPainter& painter, const QRectF& area) const = 0;
    // The size of a copied or saved picture, in device-independent pixels.
    virtual QSize PictureSize() const = 0;

    void paintEvent(QPaintEvent* event) override;

private:
    qreal PictureRatio() const;
    PaintPicture Painting() const;

    bool shown_ = false;
    QString title_;
    QString empty_;
};

}  // namespace kolvane
