#pragma once

#include <QImage>

namespace kolvane {

inline constexpr int kTitlePictureWidth = 519;
inline constexpr int kTitlePictureHeight = 223;

// The title picture shown until the first "New Economy": the program's title
// and a credit line on black, with a ringed world and a field of stars. Drawn
// by code; 24 bits per pixel, with kTitlePictureWidth x kTitlePictureHeight
// device-independent pixels.
QImage DrawTitlePicture(qreal devicePixelRatio = 1.0);

// Where the build puts the picture drawn at a ratio of 1, so that the usual
// screen shows it without loading three fonts and drawing it at every start.
inline constexpr const char* kPrebuiltTitlePicture = ":/pictures/title-picture.rgb32";

// The picture for a screen of this ratio: the prebuilt one at 1, drawn at
// the screen's own resolution on a scaled screen, so that it stays sharp.
QImage TitlePicture(qreal devicePixelRatio);

}  // namespace kolvane
