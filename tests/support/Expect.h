#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/math/Vector3.h"

// Expectations shared by the suites.
namespace test_support {

// Each component within `tolerance`, each failure naming its component.
inline void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// Bit for bit, for values that are copied rather than computed.
inline void ExpectExactly(const engine::Vector3& actual, const engine::Vector3& expected) {
    EXPECT_EQ(actual.x, expected.x) << "x";
    EXPECT_EQ(actual.y, expected.y) << "y";
    EXPECT_EQ(actual.z, expected.z) << "z";
}

// `action` throws, and its message contains `words`.
inline void ExpectThrowsWith(const std::function<void()>& action, const std::string& words) {
    try {
        action();
        ADD_FAILURE() << "no error, expected one with: " << words;
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(words), std::string::npos) << e.what();
    }
}

}  // namespace test_support
