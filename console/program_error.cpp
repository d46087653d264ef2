#include "console/program_error.h"
