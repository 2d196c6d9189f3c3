/*
 * Writes an unsigned number's decimal digits with a comma before each group of three, counted from
 * the right.
 */
#include "engine/DigitGrouping.h"

namespace Engine {

std::string GroupDigits(std::uint64_t value)
{
    const std::string digits = std::to_string(value);
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (std::size_t k = 0; k < digits.size(); ++k) {
        // A comma goes where the digits left to write are a multiple of three: 1234567 gets commas
        // before 2 and 5, and k > 0 keeps 123 without one.
        if (k > 0 && (digits.size() - k) % 3 == 0)
            grouped += ',';
        grouped += digits[k];
    }
    return grouped;
}

}  // namespace Engine
