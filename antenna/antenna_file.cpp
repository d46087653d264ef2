#include "antenna/antenna_file.h"

namespace lobemap {

float DbToField(float d) { return d; }
float FieldToDb(float v) { return v; }
void ReadAntennaFile(ProgramState&, Console&, std::string_view, int) {}
void WriteAntennaFile(const ProgramState&, Console&, std::string_view, std::string_view) {}

}  // namespace lobemap
