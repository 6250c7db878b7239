#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace rwgl7304
{
namespace
{
/** from_chars refuses the leading '+' that strtod accepts. */
const char* skipPlusSign (const char* first, const char* last) noexcept
{
    if (first != last && *first == '+' && (last - first) > 1 && first[1] != '-' && first[1] != '+')
        ++first;

    return first;
}

/** For a decimal number from_chars found out of range: true when it is too large, false when it
    is too small. Out of range means a power of ten beyond about 308 either way, so a rough decimal
    exponent decides: the integer digits, or the zeros after the point, plus the exponent (saturated). */
bool isBeyondTheLargest (const char* p, const char* end) noexcept
{
    const auto isDigit = [] (char c) { return c >= '0' && c <= '9'; };

    if (p != end && *p == '-')
        ++p;

    long magnitude = 0;
    bool significant = false;

    for (; p != end && isDigit (*p); ++p)
    {
        significant = significant || *p != '0';
        magnitude += significant ? 1 : 0;
    }

    if (! significant && p != end && *p == '.')
        for (++p; p != end && *p == '0'; ++p)
            --magnitude;

    while (p != end && *p != 'e' && *p != 'E')
        ++p;

    long exponent = 0;

    if (p != end)
    {
        ++p;
        const auto negative = p != end && *p == '-';

        if (p != end && (*p == '-' || *p == '+'))
            ++p;

        for (; p != end && isDigit (*p); ++p)
            exponent = std::min (exponent * 10 + (*p - '0'), 100000L);

        if (negative)
            exponent = -exponent;
    }

    return magnitude + exponent > 0;
}
} // namespace

bool parseNumberText (const juce::String& text, double& out)
{
    const auto trimmed = text.trim().toStdString();
    const char* const last = trimmed.data() + trimmed.size();
    const char* const first = skipPlusSign (trimmed.data(), last);

    if (first == last)
        return false;

    double value = 0.0;
    const auto [end, error] = std::from_chars (first, last, value, std::chars_format::general);

    if (error != std::errc() || end != last)
        return false;

    out = value;
    return true;
}

bool parseLeadingNumberText (const juce::String& text, double& out)
{
    const auto trimmed = text.trimStart().toStdString();
    const char* const last = trimmed.data() + trimmed.size();
    const char* const first = skipPlusSign (trimmed.data(), last);

    double value = 0.0;
    const auto [end, error] = std::from_chars (first, last, value, std::chars_format::general);

    if (error == std::errc::result_out_of_range)
    {
        const auto negative = *first == '-';
        const auto limit = isBeyondTheLargest (first, end) ? std::numeric_limits<double>::infinity() : 0.0;
        out = negative ? -limit : limit;
        return true;
    }

    if (error != std::errc())
        return false;

    out = value;
    return true;
}
} // namespace rwgl7304
