#pragma once

#include <QPalette>

namespace kolvane {

// The colours a chart takes on paper: black on white with grey bars and one
// blue that stays distinct in grey print, whatever the desktop's theme is.
QPalette PaperPalette();

}  // namespace kolvane
