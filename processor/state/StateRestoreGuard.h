#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace rwgl7304
{
/** Marks, for the current thread only, the parameter changes a processor makes itself while it
    restores a state, switches a snapshot or loads a preset, so that its edit tracking does not count
    them. Scopes nest: the previous marking comes back when the guard goes out of scope. */
class StateRestoreGuard
{
public:
    /** Covers owner's changes of parameterId, or of every parameter when parameterId is nullptr.
        parameterId must outlive the guard. */
    explicit StateRestoreGuard (const juce::AudioProcessor* owner, const char* parameterId = nullptr) noexcept;
    ~StateRestoreGuard() noexcept;

    /** True when this thread is inside a guard that covers owner's change of parameterId.
        Any thread, the audio thread included: no allocation, no lock. */
    static bool covers (const juce::AudioProcessor* owner, const juce::String& parameterId) noexcept;

private:
    struct Scope
    {
        const juce::AudioProcessor* owner = nullptr;
        const char* parameterId = nullptr;
    };

    static thread_local Scope current;
    Scope saved;

    JUCE_DECLARE_NON_COPYABLE (StateRestoreGuard)
};
} // namespace rwgl7304
