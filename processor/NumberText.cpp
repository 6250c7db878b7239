/*
 * Parses a trimmed text as one number with std::from_chars, which ignores the locale; a single
 * leading '+' is skipped by hand.
 */
#include "NumberText.h"

#include <charconv>
#include <string>
#include <system_error>

namespace rwgl7304
{
bool parseNumberText (const juce::String& text, double& out)
{
    const auto trimmed = text.trim().toStdString();
    const char* first = trimmed.data();
    const char* const last = first + trimmed.size();

    // from_chars refuses the leading '+' that strtod accepts.
    if (first != last && *first == '+' && (last - first) > 1 && first[1] != '-' && first[1] != '+')
        ++first;

    if (first == last)
        return false;

    double value = 0.0;
    // A bare "+" or "++1" reaches from_chars unchanged and fails.
    const auto [end, error] = std::from_chars (first, last, value, std::chars_format::general);

    // Leftovers fail, e.g. "1.5x" stops at 'x', and out stays untouched.
    if (error != std::errc() || end != last)
        return false;

    out = value;
    return true;
}
} // namespace rwgl7304
