/*
 * Checks that StateRestoreGuard coverage is per processor and per thread. A guard for all
 * parameters covers every id, and a nested guard naming one id narrows coverage until it ends.
 * While a guard is active, a parameter change from another thread still advances modificationWord,
 * but a change from the guarded thread does not.
 */
#include "ProcessorTestUtilities.h"
#include "processor/state/StateRestoreGuard.h"

#include <thread>

namespace
{
TEST (StateRestoreGuard, NestsAndCoversOnlyItsOwnThread)
{
    RWGL7304AudioProcessor processor, other;
    using rwgl7304::StateRestoreGuard;

    EXPECT_FALSE (StateRestoreGuard::covers (&processor, "comp.mix"));
    {
        const StateRestoreGuard all (&processor);
        EXPECT_TRUE (StateRestoreGuard::covers (&processor, "comp.mix"));
        EXPECT_FALSE (StateRestoreGuard::covers (&other, "comp.mix"));
        {
            const StateRestoreGuard one (&processor, "comp.mix");
            EXPECT_TRUE (StateRestoreGuard::covers (&processor, "comp.mix"));
            EXPECT_FALSE (StateRestoreGuard::covers (&processor, "comp.thresholdDb"));
        }
        EXPECT_TRUE (StateRestoreGuard::covers (&processor, "comp.thresholdDb"));

        // A change from another thread meanwhile, such as host automation, is an edit.
        const auto word = processor.modificationWord.load();
        std::thread automation ([&processor] { testutil::setParameter (processor, "comp.mix", 50.0f); });
        automation.join();
        // From a word of 4, the edit must leave 7, and the same-thread change below must leave it
        // there.
        EXPECT_EQ (processor.modificationWord.load(), (word + 2) | 1);

        testutil::setParameter (processor, "comp.mix", 60.0f);
        EXPECT_EQ (processor.modificationWord.load(), (word + 2) | 1);
    }
    EXPECT_FALSE (StateRestoreGuard::covers (&processor, "comp.mix"));
}
} // namespace
