#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

/** Skips a test that puts windows on the display when there is none. */
#define SKIP_WITHOUT_DISPLAY()              \
    if (std::getenv ("DISPLAY") == nullptr) \
    GTEST_SKIP() << "no display: the test command runs this under xvfb-run"
