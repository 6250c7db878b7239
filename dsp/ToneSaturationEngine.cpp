#include "ToneSaturationEngine.h"

namespace rwgl7304
{
struct ToneSaturationEngine::Impl
{
    ToneSettings settings;
    int latencySamples = 0;
};

ToneSaturationEngine::ToneSaturationEngine() : impl (new Impl()) {}
ToneSaturationEngine::~ToneSaturationEngine() = default;

void ToneSaturationEngine::prepare (double, int, int) {}
void ToneSaturationEngine::reset() noexcept {}
void ToneSaturationEngine::setParameters (const ToneSettings& settings) noexcept { impl->settings = settings; }
void ToneSaturationEngine::process (juce::AudioBuffer<float>&) noexcept {}
int ToneSaturationEngine::getLatencySamples() const noexcept { return impl->latencySamples; }
} // namespace rwgl7304
