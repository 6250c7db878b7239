/*
 * Keeps one scope per thread; each guard saves the scope it replaces and puts it back when
 * destroyed, so nested guards unwind in reverse order.
 */
#include "StateRestoreGuard.h"

namespace rwgl7304
{
thread_local StateRestoreGuard::Scope StateRestoreGuard::current;

StateRestoreGuard::StateRestoreGuard (const juce::AudioProcessor* owner, const char* parameterId) noexcept
    : saved (current)
{
    current = { owner, parameterId };
}

StateRestoreGuard::~StateRestoreGuard() noexcept
{
    current = saved;
}

bool StateRestoreGuard::covers (const juce::AudioProcessor* owner, const juce::String& parameterId) noexcept
{
    const auto scope = current;

    if (owner == nullptr || scope.owner != owner)
        return false;

    // A scope without a parameter id covers all of owner's parameters; otherwise the id text must
    // match exactly.
    return scope.parameterId == nullptr || parameterId == scope.parameterId;
}
} // namespace rwgl7304
