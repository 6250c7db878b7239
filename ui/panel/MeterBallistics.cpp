/*
 * Turns meter readings into needle frames and falling levels. mapGainReductionToFrame places a
 * gain reduction on a monotone cubic through six fixed points, using tangents computed once.
 * stepNeedle moves the needle towards that frame one tick at a time, and needleFrameIndex picks
 * the strip frame to draw.
 */
#include "ui/panel/MeterBallistics.h"

#include <algorithm>
#include <cmath>

namespace rwgl7304::ui::panel
{
namespace
{
constexpr int curvePoints = 6;
constexpr std::array<double, curvePoints> curveDb { 0.0, 1.0, 3.0, 5.0, 10.0, 20.0 };
constexpr std::array<double, curvePoints> curveFrame { 0.0, 13.0, 37.0, 60.5, 94.5, 119.0 };

/** Fritsch-Carlson tangents: the cubic stays monotone between the points. */
std::array<double, curvePoints> makeTangents() noexcept
{
    std::array<double, curvePoints - 1> secants {};

    for (int k = 0; k < curvePoints - 1; ++k)
        secants[(size_t) k] = (curveFrame[(size_t) k + 1] - curveFrame[(size_t) k]) / (curveDb[(size_t) k + 1] - curveDb[(size_t) k]);

    std::array<double, curvePoints> tangents {};
    tangents.front() = secants.front();
    tangents.back() = secants.back();

    // Interior tangents average the neighbouring secants. Secants of 13, 12, 11.75, 6.8 and 2.45
    // give 12.5, 11.875, 9.275 and 4.625, and the ends take 13 and 2.45.
    for (int k = 1; k < curvePoints - 1; ++k)
        tangents[(size_t) k] = 0.5 * (secants[(size_t) k - 1] + secants[(size_t) k]);

    for (int k = 0; k < curvePoints - 1; ++k)
    {
        const double s = secants[(size_t) k];

        if (std::abs (s) <= 1.0e-6)
        {
            tangents[(size_t) k] = tangents[(size_t) k + 1] = 0.0;
            continue;
        }

        const double a = tangents[(size_t) k] / s;
        const double b = tangents[(size_t) k + 1] / s;
        const double r = std::sqrt (a * a + b * b);

        // With these points r stays below 3 on every segment (the largest is about 2.1, on the
        // last), so no tangent is scaled.
        if (r > 3.0)
        {
            tangents[(size_t) k] = 3.0 * a * s / r;
            tangents[(size_t) k + 1] = 3.0 * b * s / r;
        }
    }

    return tangents;
}
} // namespace

float mapGainReductionToFrame (float gainReductionDb) noexcept
{
    // Computed on the first call and kept for all later calls.
    static const auto tangents = makeTangents();

    if (! std::isfinite (gainReductionDb))
        return 0.0f;

    const double g = std::clamp ((double) gainReductionDb, curveDb.front(), curveDb.back());

    if (g <= 0.0)
        return 0.0f;

    int j = 1;

    // Finds the first point at or above g as the segment's upper end. Example: 2 dB gives j = 2, h
    // = 2 and u = 0.5, and the Hermite sum gives about 25.16.
    while (j < curvePoints - 1 && g > curveDb[(size_t) j])
        ++j;

    const double h = curveDb[(size_t) j] - curveDb[(size_t) j - 1];
    const double u = (g - curveDb[(size_t) j - 1]) / h;
    const double u2 = u * u;
    const double u3 = u2 * u;

    const double frame = (2.0 * u3 - 3.0 * u2 + 1.0) * curveFrame[(size_t) j - 1]
                         + (u3 - 2.0 * u2 + u) * h * tangents[(size_t) j - 1]
                         + (3.0 * u2 - 2.0 * u3) * curveFrame[(size_t) j]
                         + (u3 - u2) * h * tangents[(size_t) j];

    return (float) std::clamp (frame, 0.0, (double) MeterBallistics::lastNeedleFrame);
}

void stepNeedle (NeedleState& needle, float targetFrame) noexcept
{
    const float distance = targetFrame - needle.position;

    if (std::abs (distance) <= 0.09f)
    {
        needle = { targetFrame, 0.0f };
        return;
    }

    float velocity = needle.velocity;

    // Still moving away from the target: brake first.
    if (velocity * distance < 0.0f)
        velocity *= 0.55f;

    // Example: from rest at 0 towards 50, the first step is 0.76 * 6.5 = 4.94. The second step
    // comes to about 8.2 and is clamped to 8.
    velocity = std::clamp (0.76f * (0.13f * distance + velocity), -6.0f, 8.0f);
    const float candidate = std::clamp (needle.position + velocity, 0.0f, MeterBallistics::lastNeedleFrame);

    // The step reached or passed the target, so the needle lands on it and stops instead of
    // overshooting.
    if ((targetFrame - candidate) * distance <= 0.0f)
        needle = { targetFrame, 0.0f };
    else
        needle = { candidate, velocity };
}

int needleFrameIndex (float position) noexcept
{
    const float ratio = position / MeterBallistics::lastNeedleFrame;
    const float clamped = std::isfinite (ratio) ? std::clamp (ratio, 0.0f, 1.0f) : 0.0f;
    // nearbyint rounds in the current rounding mode. Clamping the ratio first keeps the frame
    // within 0..119.
    const auto frame = (int) std::nearbyint (MeterBallistics::lastNeedleFrame * clamped);
    return std::clamp (frame, 0, MeterBallistics::needleFrameCount - 1);
}

float fallIdleLevel (float levelDb) noexcept
{
    // Example: -10 dB becomes -13 dB; a level near the floor stops at the floor.
    return std::max (levelDb - MeterBallistics::idleFallDb, MeterBallistics::floorDb);
}
} // namespace rwgl7304::ui::panel
