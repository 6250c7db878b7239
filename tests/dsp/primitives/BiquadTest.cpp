/*
 * Tests BasicBiquad in float and double against a long-double reference recurrence, then tabulates
 * what each fault policy does with a NaN, an infinite or an overflowing sample. For the fault
 * table, provoke warms a section on DC and feeds it one bad sample. It then sorts the output as
 * zero, finite or non-finite and records whether both memories z1 and z2 came back as zero. A
 * section that cleared must then tick exactly like a fresh section with the same coefficients.
 * Each table row is named by its form and fault through nameOf, both for test names and for
 * printed parameters.
 */
#include "dsp/primitives/Biquad.h"
#include "dsp/primitives/PassFilterDesign.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace rwgl7304
{
namespace
{
constexpr float nanF = std::numeric_limits<float>::quiet_NaN();
constexpr float infF = std::numeric_limits<float>::infinity();

TEST (Biquad, RunsTheDifferenceEquationOfItsRoundedCoefficients)
{
    // A resonant low-pass near the top: every coefficient matters and none is a round number.
    const auto design = designPassFilter (15000.0, 48000.0, 4.0, false);
    BasicBiquad<float, biquad::SilenceOnFault> inFloat;
    BasicBiquad<double, biquad::SilenceOnFault> inDouble;
    inFloat.setCoefficients (design);
    inDouble.setCoefficients (design);
    // The float section keeps its coefficients rounded to float, so its reference below is built
    // from that rounded set rather than from the double design.
    EXPECT_EQ (inFloat.coefficients.a1, static_cast<float> (design.a1));

    // Direct form I in long double on each section's own coefficients.
    const auto reference = [] (const auto& k) {
        // Each call makes a new closure with zeroed memories, so both references start from rest
        // just like the newly constructed sections.
        return [b0 = (long double) k.b0, b1 = (long double) k.b1, b2 = (long double) k.b2, a1 = (long double) k.a1,
                a2 = (long double) k.a2, x1 = 0.0L, x2 = 0.0L, y1 = 0.0L, y2 = 0.0L] (float input) mutable {
            const auto x = (long double) input;
            const auto y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            // Returned as double so both comparisons below use one type whatever the section's
            // precision.
            return (double) y;
        };
    };
    auto floatReference = reference (inFloat.coefficients);
    auto doubleReference = reference (inDouble.coefficients);

    for (int n = 0; n < 2000; ++n)
    {
        // The input is an impulse at n = 0, then -0.5 at every seventh sample and a small sine
        // elsewhere; for example, n = 7 gives -0.5 and n = 1 gives 0.25 sin 0.3.
        const auto x = n == 0 ? 1.0f : (n % 7 == 0 ? -0.5f : 0.25f * std::sin (0.3f * float (n)));
        // Float state rounds each tick, so its tolerance is 1e-5 against 1e-7 for double;
        // streaming n reports the first sample that drifted.
        ASSERT_NEAR (inFloat.tick (x), floatReference (x), 1.0e-5) << n;
        ASSERT_NEAR (inDouble.tick (x), doubleReference (x), 1.0e-7) << n;
    }
}

//==============================================================================
// What a non-finite value does to each form, after its memories are warmed on DC.

enum class Fault
{
    nanInput,
    infiniteInput,
    memoryOverflow,     ///< FLT_MAX into a high-pass: its b1 x leaves the float range
    outputBeyondFloats, ///< FLT_MAX into a gain of 4: an output no float holds
};

enum class Output
{
    zero,
    passedOnNonFinite,
    finite,
};

struct Outcome
{
    Output output;
    bool memoriesCleared;
};

template <typename Section>
Outcome provoke (Fault fault)
{
    // The gain of 4 with no feedback turns FLT_MAX directly into an output no float holds; every
    // other fault uses the 200 Hz design at 48 kHz.
    const auto design = fault == Fault::outputBeyondFloats ? BiquadCoefficients { 4.0, 0.0, 0.0, 0.0, 0.0 }
                                                           : designPassFilter (200.0, 48000.0, 0.7071, true);
    Section section, fresh;
    section.setCoefficients (design);
    fresh.setCoefficients (design);

    // A hundred DC samples leave non-zero memories, so a cleared state cannot be mistaken for an
    // untouched one.
    for (int i = 0; i < 100; ++i)
        section.tick (0.5f);

    // Both overflow faults feed FLT_MAX; only the coefficients chosen above tell them apart.
    const auto input = fault == Fault::nanInput ? nanF : (fault == Fault::infiniteInput ? infF : FLT_MAX);
    const auto y = section.tick (input);
    const auto cleared = section.z1 == 0 && section.z2 == 0;

    // A cleared section goes on as a fresh one does.
    if (cleared)
        for (int i = 0; i < 50; ++i)
        {
            const auto x = 0.25f * std::sin (0.1f * float (i));
            // Exact equality holds only if clearing restored precisely the fresh state.
            EXPECT_EQ (section.tick (x), fresh.tick (x)) << i;
        }

    // Zero is tested first, so a silenced sample counts as zero and not as finite.
    const auto output = y == 0.0f ? Output::zero : (std::isfinite (y) ? Output::finite : Output::passedOnNonFinite);
    return { output, cleared };
}

struct FaultCase
{
    const char* form;
    Outcome (*run) (Fault);
    Fault fault;
    Outcome expected;
};

std::string nameOf (const FaultCase& c)
{
    // Indexed by the Fault value, so this order must match the enumerators.
    const char* faults[] { "NanInput", "InfiniteInput", "MemoryOverflow", "OutputBeyondFloats" };
    return std::string (c.form) + faults[static_cast<int> (c.fault)];
}

// Gives parameterised tests names such as FloatSilencingNanInput.
std::string testName (const ::testing::TestParamInfo<FaultCase>& info) { return nameOf (info.param); }

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo (const FaultCase& c, std::ostream* os) { *os << nameOf (c); }

// An empty fixture that TEST_P and the instantiation below need to bind the FaultCase parameter.
class BiquadFault : public ::testing::TestWithParam<FaultCase>
{
};

TEST_P (BiquadFault, GivesItsRulesOutputAndMemories)
{
    const auto& c = GetParam();
    // Each row carries its own provoke instantiation, so one test body covers all three section
    // types.
    const auto outcome = c.run (c.fault);
    EXPECT_EQ (outcome.output, c.expected.output);
    EXPECT_EQ (outcome.memoriesCleared, c.expected.memoriesCleared);
}

using FloatSilencing = BasicBiquad<float, biquad::SilenceOnFault>;
using DoubleSilencing = BasicBiquad<double, biquad::SilenceOnFault>;
using FloatClearing = BasicBiquad<float, biquad::ClearMemoriesOnFault>;

// clang-format off
INSTANTIATE_TEST_SUITE_P (Table, BiquadFault, ::testing::Values (
    // Silencing: every fault clears and yields 0, except what double memories still hold.
    FaultCase { "FloatSilencing", provoke<FloatSilencing>, Fault::nanInput, { Output::zero, true } },
    FaultCase { "FloatSilencing", provoke<FloatSilencing>, Fault::infiniteInput, { Output::zero, true } },
    FaultCase { "FloatSilencing", provoke<FloatSilencing>, Fault::memoryOverflow, { Output::zero, true } },
    FaultCase { "FloatSilencing", provoke<FloatSilencing>, Fault::outputBeyondFloats, { Output::zero, true } },
    FaultCase { "DoubleSilencing", provoke<DoubleSilencing>, Fault::nanInput, { Output::zero, true } },
    FaultCase { "DoubleSilencing", provoke<DoubleSilencing>, Fault::infiniteInput, { Output::zero, true } },
    FaultCase { "DoubleSilencing", provoke<DoubleSilencing>, Fault::memoryOverflow, { Output::finite, false } },
    FaultCase { "DoubleSilencing", provoke<DoubleSilencing>, Fault::outputBeyondFloats, { Output::zero, true } },
    // Clearing: the memories start again, the output goes on as it came out.
    FaultCase { "FloatClearing", provoke<FloatClearing>, Fault::nanInput, { Output::passedOnNonFinite, true } },
    FaultCase { "FloatClearing", provoke<FloatClearing>, Fault::infiniteInput, { Output::passedOnNonFinite, true } },
    FaultCase { "FloatClearing", provoke<FloatClearing>, Fault::memoryOverflow, { Output::finite, true } },
    FaultCase { "FloatClearing", provoke<FloatClearing>, Fault::outputBeyondFloats, { Output::passedOnNonFinite, true } }),
    testName);
// clang-format on
} // namespace
} // namespace rwgl7304
