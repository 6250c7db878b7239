/*
 * Tests the text side of the filter controls. parseFilterEntry turns typed text into an HPF or LPF
 * frequency, 0 for off or nothing when the text is rejected, and formatFrequency turns a frequency
 * into a label. The same entry table runs a second time under a comma-decimal locale, where every
 * result must be the same.
 */
#include "tests/support/CommaLocale.h"
#include "ui/analyser/FrequencyText.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using rwgl7304::ui::formatFrequency;
using rwgl7304::ui::parseFilterEntry;

struct EntryCase
{
    const char* text;
    bool isLpf;
    std::optional<float> expected; ///< empty = rejected
};

// Values outside a filter's range are clamped, HPF to 20–400 Hz and LPF to 3000–20000 Hz, so "5"
// gives 20 and "25k" gives 20000. A decimal comma, a minus sign, trailing text, inf, nan and
// overflow are rejected.
const EntryCase entryCases[] = {
    { "off", false, 0.0f },
    { "OFF", true, 0.0f },
    { "  Off ", false, 0.0f },
    { "0", false, 0.0f },
    { "0 Hz", true, 0.0f },
    { "120", false, 120.0f },
    { "120 Hz", false, 120.0f },
    { "120hz", false, 120.0f },
    { "+150", false, 150.0f },
    { "1.5k", true, 3000.0f },
    { "12.5 kHz", true, 12500.0f },
    { "1.5 kHz", false, 400.0f },
    { "12000", true, 12000.0f },
    { "2k", true, 3000.0f },
    { "25k", true, 20000.0f },
    { "5", false, 20.0f },
    { ".25k", false, 250.0f },
    { "1e2", false, 100.0f },
    { "", false, std::nullopt },
    { "   ", true, std::nullopt },
    { "abc", false, std::nullopt },
    { "-5", false, std::nullopt },
    { "1,5k", true, std::nullopt },
    { "2,5", false, std::nullopt },
    { "k", true, std::nullopt },
    { "hz", false, std::nullopt },
    { "120 Hz x", false, std::nullopt },
    { "inf", true, std::nullopt },
    { "nan", false, std::nullopt },
    { "1e400", true, std::nullopt },
    { "offk", false, std::nullopt },
};

void expectEntries()
{
    for (const auto& c : entryCases)
    {
        const auto parsed = parseFilterEntry (c.text, c.isLpf);
        // ASSERT stops the loop on a mismatch, so the dereference below runs only when both sides
        // hold a value.
        ASSERT_EQ (parsed.has_value(), c.expected.has_value()) << '"' << c.text << '"';

        if (parsed)
        {
            EXPECT_FLOAT_EQ (*parsed, *c.expected) << '"' << c.text << '"';
        }
    }
}

TEST (FilterEntry, AcceptsFrequenciesAndOffAndRejectsTheRest)
{
    expectEntries();
}

TEST (FilterEntry, ReadsTheSameUnderACommaLocale)
{
    const testsupport::CommaLocale locale;

    // Skipped, not failed, where no such locale is installed.
    if (! locale.active())
        GTEST_SKIP() << "no comma-decimal locale is installed";

    expectEntries();
}

TEST (FrequencyText, WholeHertzBelowOneKilohertzThenTwoOrOneDecimals)
{
    // Below 1 kHz the label is whole hertz, so 120.4 gives 120. From 1 to 10 kHz it has two
    // decimals and from 10 kHz one, so 9994 Hz shows as 9.99 kHz and 15680 Hz as 15.7 kHz.
    EXPECT_EQ (formatFrequency (20.0f), "20 Hz");
    EXPECT_EQ (formatFrequency (120.4f), "120 Hz");
    EXPECT_EQ (formatFrequency (1000.0f), "1.00 kHz");
    EXPECT_EQ (formatFrequency (1500.0f), "1.50 kHz");
    EXPECT_EQ (formatFrequency (9994.0f), "9.99 kHz");
    EXPECT_EQ (formatFrequency (10000.0f), "10.0 kHz");
    EXPECT_EQ (formatFrequency (15680.0f), "15.7 kHz");
}
} // namespace
