#pragma once

namespace rwgl7304
{
/** One second-order section normalised so that a0 = 1:
    H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2). The default is unity. */
struct EqSection
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
};

/** A design that may fail: the section and whether it succeeded. */
struct EqSectionResult
{
    EqSection section;
    bool ok = false;
};
} // namespace rwgl7304
