#pragma once
// Arithmetic that can fail raises its numbered error instead of producing an infinity or a NaN,
// so no such value reaches the screen or a file.

namespace lobemap {

float Divide(float numerator, float denominator);  // 11 on a zero denominator, 6 on overflow
float Ln(float x);                                 // natural logarithm; 5 for x <= 0
float Sqrt(float x);                               // 5 for x < 0
float Exp(float x);                                // 6 when the result leaves the single range
// A double stored into a single: 6 when it leaves the single range (or is not a number).
float ToSingle(double x);
// A finite single result checked after an ordinary operation: 6 for an infinity or a NaN.
float CheckSingle(float x);
// Nearest integer, halves to the even neighbour; 6 when it does not fit an int.
int RoundToInt(double x);

}  // namespace lobemap
