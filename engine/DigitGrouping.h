#pragma once

// Digits grouped in threes with commas, "11,393,151", whatever the desktop's
// language: the one way every message of the program writes a number, the
// engine's refusals, the command's lines and the window's texts alike.

#include <cstdint>
#include <string>

namespace Engine {

// 1234567 as "1,234,567". Throws only std::bad_alloc.
std::string GroupDigits(std::uint64_t value);

}  // namespace Engine
