#include "console/display.h"
