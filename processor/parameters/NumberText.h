#pragma once

#include <juce_core/juce_core.h>

namespace rwgl7304
{
/** Reads a whole text (surrounding white space trimmed) as strtod would in the "C" locale, whatever
    the process's locale: '.' is the only decimal separator, a leading '+' is allowed, and "inf" and
    "nan" are accepted. False, and out untouched, when anything else is left over. */
bool parseNumberText (const juce::String& text, double& out);

/** Reads the number a text starts with (leading white space skipped, anything after the number
    ignored), with the same grammar and locale independence as parseNumberText. A number beyond the
    range of a double reads as an infinity of its sign, one too small as a zero of its sign. False,
    and out untouched, when the text starts with no number. */
bool parseLeadingNumberText (const juce::String& text, double& out);
} // namespace rwgl7304
