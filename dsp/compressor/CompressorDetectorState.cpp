/*
 * Resetting assigns a default-constructed state, restoring every member initialiser.
 */
#include "CompressorDetectorState.h"

namespace rwgl7304
{
void CompressorDetectorState::reset() noexcept
{
    *this = CompressorDetectorState {};
}
} // namespace rwgl7304
