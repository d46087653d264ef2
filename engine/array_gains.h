#pragma once
// The array's gain toward many directions at once, for callers that hold their directions as
// arrays (the Python module's Site.gain_db).

#include <cstddef>

#include "engine/stop_request.h"
#include "model/array_site.h"

namespace lobemap::engine {

// out[k] = the gain in dB of the site's unit toward bearings[k] (degrees clockwise from north)
// and elevations[k] (degrees up), for k below `count`. A `stop` requested ends the work with
// Stopped.
void GainsDb(const Array& array, const double* bearings, const double* elevations,
             std::size_t count, double* out, const StopRequest* stop = nullptr);

}  // namespace lobemap::engine
