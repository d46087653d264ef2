#pragma once
// The number of the ProgramError that an operation raises, 0 when it raises none, so that a
// table of cases can name the error each row expects.

#include "model/program_error.h"

namespace lobemap::testing {

template <class F>
int ErrorNumberOf(F&& operation) {
  try {
    operation();
  } catch (const ProgramError& e) {
    return e.number();
  }
  return 0;
}

}  // namespace lobemap::testing
