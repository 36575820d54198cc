#pragma once

#include <gtest/gtest.h>

#include "platform/graphics/Color.h"

// Compares two colours channel by channel, as pixels come back rounded.
inline void expectColorNear(gfx::Color actual, gfx::Color expected, double tolerance = 0.02) {
    EXPECT_NEAR(actual.red, expected.red, tolerance);
    EXPECT_NEAR(actual.green, expected.green, tolerance);
    EXPECT_NEAR(actual.blue, expected.blue, tolerance);
    EXPECT_NEAR(actual.alpha, expected.alpha, tolerance);
}
