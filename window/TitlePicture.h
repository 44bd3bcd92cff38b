#pragma once

#include <QImage>

namespace kolvane {

inline constexpr int kTitlePictureWidth = 519;
inline constexpr int kTitlePictureHeight = 223;

// The title picture shown until the first "New Economy": the program's title
// and a credit line on black, with a ringed world and a field of stars. Drawn
// by code so the program ships no image files; 24 bits per pixel, with
// kTitlePictureWidth x kTitlePictureHeight device-independent pixels.
QImage DrawTitlePicture(qreal devicePixelRatio = 1.0);

}  // namespace kolvane
