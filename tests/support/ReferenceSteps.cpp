#include "ReferenceSteps.h"

#include <cmath>

namespace Testing {

long Round(double x)
{
    return static_cast<long>(std::nearbyint(x));
}

std::u16string Mid(const std::u16string& text, double start, double length)
{
    const long from = Round(start), count = Round(length);
    if (from < 1 || from > static_cast<long>(text.size()) || count <= 0)
        return u"";
    return text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(count));
}

long InStr(const std::u16string& text, const std::u16string& pattern)
{
    // Position by position, as written; the reference's speed is measured
    // with this search.
    if (pattern.empty())
        return 1;
    for (std::size_t p = 0; p + pattern.size() <= text.size(); ++p)
        if (text.compare(p, pattern.size(), pattern) == 0)
            return static_cast<long>(p) + 1;
    return 0;
}

bool MaskEvery(std::u16string& work, const std::u16string& pattern)
{
    bool masked = false;
    const bool allStars = pattern.find_first_not_of(u'*') == std::u16string::npos;
    for (long at = InStr(work, pattern); at > 0; at = InStr(work, pattern)) {
        work.replace(static_cast<std::size_t>(at - 1), pattern.size(), pattern.size(), u'*');
        masked = true;
        if (allStars)
            break;
    }
    return masked;
}

}  // namespace Testing
