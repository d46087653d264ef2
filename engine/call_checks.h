#pragma once
// The values every front door takes, checked in one place: a tool names its option ("--tilt")
// and shows the text typed, the Python module names its keyword ("tilt") and shows the value.
// Each check throws ToolError (bad input: a tool's exit status 2, Python's ValueError) with the
// same words for both.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/design_goals.h"

namespace lobemap::engine {

// A value the classic program holds as a single: finite and within the single range, as F1
// stops with overflow (error 6) beyond it. "NAME is beyond the single range: SHOWN".
void CheckSingle(const std::string& name, double value, const std::string& shown);

// The frequency in MHz: a single, and neither 0 nor so small that it is 0 as a single.
void CheckFrequency(const std::string& name, double value, const std::string& shown);

// The power split step: 1, 2, 3 or 4.
void CheckSplit(const std::string& name, double value, const std::string& shown);

// A search range: LOW below HIGH, both within 1e6; "NAME SHOWN: a search range is ...".
void CheckSearchRange(const std::string& name, double low, double high, const std::string& shown);
// The split searched: whole steps from 1 to 4.
void CheckSplitRange(const std::string& name, const SearchRange& range, const std::string& shown);

// How many settings a search reports: 1 to 100.
inline constexpr long kMostReported = 100;
void CheckTop(const std::string& name, long top, const std::string& shown);

// The evaluations a search may spend: 1 to kMostEvaluations.
inline constexpr long kMostEvaluations = 100000000;
void CheckEvaluations(const std::string& name, long evaluations, const std::string& shown);

// A limit of time in seconds: above 0.
void CheckSeconds(const std::string& name, double seconds, const std::string& shown);

// A search's seed from its decimal digits: a whole number from 0 to 2^64 - 1.
std::uint64_t SeedOf(const std::string& name, std::string_view digits, const std::string& shown);

// The most threads a call may ask for; 0 asks for one a core (AllCores).
inline constexpr long kMostThreads = 1024;
// The thread count for `asked`: 0 gives one a core. Refuses more than kMostThreads.
unsigned ThreadCount(const std::string& name, long asked, const std::string& shown);

// A saved file's description in code page 437, as the line editor of F6 takes it: no control
// character (a line end would push the rest of the description into the gain figures), at most
// 255 characters.
inline constexpr std::size_t kMostDescribed = 255;
void CheckDescription(std::string_view cp437);

}  // namespace lobemap::engine
