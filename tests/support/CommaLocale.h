/*
 * Switches LC_NUMERIC to the first listed locale whose decimal point is a comma and restores the
 * previous one when destroyed; previous stays empty when none fits, which active() reports.
 */
#pragma once

#include <clocale>
#include <string>

namespace testsupport
{
/** Sets a comma-decimal C locale for its lifetime, when the system has one. */
struct CommaLocale
{
    CommaLocale()
    {
        previous = std::setlocale (LC_NUMERIC, nullptr);

        for (const auto* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "cs_CZ.UTF-8", "de_DE" })
            if (std::setlocale (LC_NUMERIC, name) != nullptr && *std::localeconv()->decimal_point == ',')
                return;

        // No candidate worked, so the locale is restored at once and previous is cleared, leaving
        // the destructor nothing to do.
        std::setlocale (LC_NUMERIC, previous.c_str());
        previous.clear();
    }

    ~CommaLocale()
    {
        if (! previous.empty())
            std::setlocale (LC_NUMERIC, previous.c_str());
    }

    CommaLocale (const CommaLocale&) = delete;
    CommaLocale& operator= (const CommaLocale&) = delete;

    bool active() const { return ! previous.empty(); }
    std::string previous;
};
} // namespace testsupport
