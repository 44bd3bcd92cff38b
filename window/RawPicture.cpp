/*
 * Wraps an uncompressed resource's bytes as a QImage without copying them, after checking that
 * they hold exactly four bytes per pixel.
 */
#include "window/RawPicture.h"

#include <QResource>

namespace kolvane {

QImage RawPicture(const QString& path, QSize size, QImage::Format format) {
    const QResource resource(path);
    const qsizetype bytesPerLine = static_cast<qsizetype>(size.width()) * 4;
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != bytesPerLine * size.height()) {
        return {};
    }
    return QImage(resource.data(), size.width(), size.height(), bytesPerLine, format);
}

}  // namespace kolvane
