#pragma once
// The array of a site prepared once and kept while the site's values stay the same, so that a
// script asking gain_db or a diagram again and again does not prepare every antenna and
// integrate the sphere each time.

#include <memory>

#include "model/array_site.h"

namespace lobemap::python {

// Whether two sites give the same array: every value the array is built from. Copies of a cut
// share their samples, so cuts are the same when they share them.
bool SameSite(const ArraySite& a, const ArraySite& b);

// The array of `site`: the one kept from the last call when the site gives the same array, else
// built and kept in its place. The module keeps one (long calls run on threads of their own,
// so a thread's own would be built each time); the pointer keeps it alive for the caller while
// another call replaces it. Safe from several threads at once.
std::shared_ptr<const Array> PreparedArray(const ArraySite& site);

}  // namespace lobemap::python
