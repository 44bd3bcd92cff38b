#pragma once

#include "sheet/SheetContent.h"
#include "sheet/SheetStyle.h"

class QPainter;

namespace kolvane {

// Sets the first page's heading in a width: the file's name, the kind of
// sheet, the facts as label and value, the rows left out. Returns the height
// it takes; draws it too when given a painter (at the painter's origin), so
// the measurement and the drawing cannot differ.
double SetHeading(const SheetHeading& heading, const SheetStyle& style, double width, QPainter* painter);

}  // namespace kolvane
