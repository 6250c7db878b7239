#pragma once

namespace testwait
{
/** Only a test that is stuck waits this long for a condition: a loaded machine may take seconds
    for what takes milliseconds on an idle one. */
constexpr int generousBoundMs = 30000;
} // namespace testwait
