#pragma once
// Gains in dB and the field values the diagrams add: 10 is 0 dB, 100 is 10 dB.

namespace lobemap {

// 10 x e^(d x ln10 / 10); raises 6 (overflow) when the value leaves the single range.
float DbToField(float d);
// 10 x ln(v / 10) / ln10; raises 5 for v of 0 or below.
float FieldToDb(float v);

}  // namespace lobemap
