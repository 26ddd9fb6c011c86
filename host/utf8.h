// SPDX-License-Identifier: MIT
// Paths and messages are UTF-8 throughout the host frame and the programs on it; Windows speaks
// UTF-16.  These convert between the two, on Windows only.
#ifndef TOLMAREX_HOST_UTF8_H
#define TOLMAREX_HOST_UTF8_H

#if defined(_WIN32)
#include <string>

namespace tolmarex::host {

// The UTF-16 form of a UTF-8 text; empty if the text is not UTF-8.
std::wstring utf16_of(const std::string& text);

// The UTF-8 form of `length` UTF-16 units, or of the whole null-terminated text for -1.
std::string utf8_of(const wchar_t* text, int length = -1);

}  // namespace tolmarex::host

#endif
#endif
