#include "EqEngine.h"

namespace rwgl7304
{
struct EqEngine::Impl
{
    EqSettings settings;
};

EqEngine::EqEngine() : impl (new Impl()) {}
EqEngine::~EqEngine() = default;

void EqEngine::prepare (double, int, int) {}
void EqEngine::reset() noexcept {}
void EqEngine::setParameters (const EqSettings& settings) noexcept { impl->settings = settings; }
void EqEngine::process (juce::AudioBuffer<float>&) noexcept {}

float EqEngine::getBandDefaultFrequency (int band) noexcept
{
    static constexpr float defaults[] { 70.0f, 470.0f, 2700.0f, 10000.0f };
    return defaults[band < 0 ? 0 : (band > 3 ? 3 : band)];
}
} // namespace rwgl7304
