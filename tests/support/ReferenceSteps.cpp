#include "ReferenceSteps.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Testing {

double Val(const std::u16string& text)
{
    // Where the reading stands: before the number, after its sign, in its
    // whole part, or past its point.
    enum class At { Opening, Signed, Whole, Fraction };
    At at = At::Opening;
    bool negative = false;
    std::string whole, fraction;
    for (const char16_t ch : text) {
        if (ch == u' ' || ch == u'\t' || ch == u'\n')
            continue;
        if (at == At::Opening && (ch == u'+' || ch == u'-')) {
            negative = ch == u'-';
            at = At::Signed;
        } else if (ch >= u'0' && ch <= u'9') {
            if (at == At::Fraction) {
                fraction.push_back(static_cast<char>(ch));
            } else {
                whole.push_back(static_cast<char>(ch));
                at = At::Whole;
            }
        } else if (ch == u'.' && at != At::Fraction) {
            at = At::Fraction;
        } else {
            break;
        }
    }
    if (whole.empty() && fraction.empty())
        return 0;

    // One conversion of all the digits keeps the value exact; the zeros
    // around them change nothing and give from_chars a digit on each side.
    const std::string number = "0" + whole + "." + fraction + "0";
    double value = 0;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range)
        value = whole.find_first_not_of('0') != std::string::npos ? std::numeric_limits<double>::infinity() : 0;
    return negative ? -value : value;
}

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
