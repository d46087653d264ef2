/*
 * Throws the numbered ProgramError for a failed arithmetic check; none of these functions returns
 * to its caller.
 */
#include "console/checked_math.h"

#include "console/program_error.h"

namespace lobemap::checked_math_detail {

void RaiseDivisionByZero() {
  throw ProgramError(kDivisionByZero);
}
void RaiseIllegalFunctionCall() {
  throw ProgramError(kIllegalFunctionCall);
}
void RaiseOverflow() {
  throw ProgramError(kOverflow);
}

}  // namespace lobemap::checked_math_detail
