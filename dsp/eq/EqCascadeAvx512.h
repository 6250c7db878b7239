#pragma once

namespace rwgl7304
{
/** A slot's two channel cascades, packed for the 512-bit kernel: each section's coefficients
    (shared by both channels) and both channels' memories, left then right. */
struct EqCascadeLanes
{
    static constexpr int maxSections = 24; ///< whole groups of four

    double b0[maxSections], b1[maxSections], b2[maxSections], a1[maxSections], a2[maxSections];
    double z1[2 * maxSections], z2[2 * maxSections];
    int count = 0;
};

#if RWGL_HAS_AVX512_PATH
/** Runs numSamples of both channels through the count sections, four sections' two channels per
    512-bit vector, skewed as the narrower forms are; the same double operations per lane, none
    fused, so the same bits. Updates the memories. Only where the processor has AVX-512F. */
void runEqCascadeAvx512 (EqCascadeLanes& s, const float* const* input, float* const* output, int numSamples) noexcept;
#endif
} // namespace rwgl7304
