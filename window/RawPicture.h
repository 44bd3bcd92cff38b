#pragma once

#include <QImage>
#include <QString>

namespace kolvane {

// Pictures the build turns into raw pixels (see PictureMaker.cpp), carried
// uncompressed among the program's resources.
inline constexpr QImage::Format kRawTitleFormat = QImage::Format_RGB32;
inline constexpr QImage::Format kRawIconFormat = QImage::Format_ARGB32;

// The picture of the given size and format held raw in the resource `path`,
// sharing the program's own bytes; a null image when the resource is
// missing, compressed or of another size.
QImage RawPicture(const QString& path, QSize size, QImage::Format format);

}  // namespace kolvane
