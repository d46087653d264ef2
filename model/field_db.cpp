/*
 * Both conversions go through the natural logarithm with one shared constant, so that each undoes
 * the other to within single-precision rounding.
 */
#include "model/field_db.h"

#include "model/checked_math.h"

namespace lobemap {

namespace {

constexpr float kLn10 = 2.3025848f;

}  // namespace

float DbToField(float d) {
  const float scaled = CheckSingle(d * kLn10);
  const float exponent = scaled / 10.0f;
  const float ratio = Exp(exponent);
  return CheckSingle(10.0f * ratio);
}

float FieldToDb(float v) {
  const float ratio = Divide(v, 10.0f);
  const float ln = Ln(ratio);
  const float tenfold = 10.0f * ln;
  return tenfold / kLn10;
}

}  // namespace lobemap
