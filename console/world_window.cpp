/*
 * Turns two opposite corners, given in either order, into a window with positive extents.
 */
#include "console/world_window.h"

#include <utility>

namespace lobemap {

WorldWindow MakeWorldWindow(float x1, float y1, float x2, float y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // The pixel mappings divide by these extents, so neither may be zero.
  if (x1 == x2 || y1 == y2) throw ProgramError(kIllegalFunctionCall);
  CheckSingle(x2 - x1);
  CheckSingle(y2 - y1);
  return WorldWindow{x1, y1, x2, y2};
}

}  // namespace lobemap
