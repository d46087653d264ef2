#pragma once
// Text functions on code page 437 strings; positions count from 1.

#include <string>
#include <string_view>

namespace lobemap {

std::string Upper(std::string_view s);             // a to z to upper case, nothing else
int Find(std::string_view s, std::string_view t);  // first position of t in s, 0 when absent
std::string Left(std::string_view s, int n);
std::string Mid(std::string_view s, int start, int n);  // fewer characters at the end of s
std::string Repeat(int n, int ch);
std::string Trim(std::string_view s);  // leading and trailing blanks removed

}  // namespace lobemap
