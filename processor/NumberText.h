#pragma once

#include <juce_core/juce_core.h>

namespace rwgl7304
{
/** Reads a whole text (surrounding white space trimmed) as strtod would in the "C" locale, whatever
    the process's locale: '.' is the only decimal separator, a leading '+' is allowed, and "inf" and
    "nan" are accepted. False, and out untouched, when anything else is left over. */
bool parseNumberText (const juce::String& text, double& out);
} // namespace rwgl7304
