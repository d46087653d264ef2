/*
 * Each function leaves by throwing a ProgramError, so the inline checks calling them need no
 * fallback result.
 */
#include "model/checked_math.h"

#include "model/program_error.h"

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
