/*
 * Keeps the engine's state in a heap-allocated Impl and reads its latency and gain-reduction
 * values back through the getters.
 */
#include "CompressorEngine.h"
#include <atomic>

namespace rwgl7304
{
struct CompressorEngine::Impl
{
    int latencySamples = 0;
    // Atomic so the meter getters can read from another thread without a lock; relaxed loads give
    // a whole float but no ordering against other state.
    std::atomic<float> gainReductionDb { 0.0f };
    std::atomic<float> peakGainReductionDb { 0.0f };
};

CompressorEngine::CompressorEngine() : impl (new Impl()) {}
CompressorEngine::~CompressorEngine() = default;

void CompressorEngine::prepare (double, int, int) {}
void CompressorEngine::reset() noexcept {}
void CompressorEngine::process (juce::AudioBuffer<float>&, const juce::AudioBuffer<float>*, const CompressorSettings&) noexcept {}
int CompressorEngine::getLatencySamples() const noexcept { return impl->latencySamples; }
float CompressorEngine::getGainReductionDb() const noexcept { return impl->gainReductionDb.load (std::memory_order_relaxed); }
float CompressorEngine::getPeakGainReductionDb() const noexcept { return impl->peakGainReductionDb.load (std::memory_order_relaxed); }
} // namespace rwgl7304
