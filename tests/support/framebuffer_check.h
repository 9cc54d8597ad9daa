// Test support: the graphics framebuffer compared with the picture a test
// expects, naming the first differing pixels and keeping the picture it got.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test_host {

// A picture of the framebuffer's size, every pixel colour 0.
std::vector<std::uint8_t> blank_picture();

// Success when the framebuffer holds exactly `expected`; otherwise a failure
// naming up to four differing pixels (x, y, got, expected), with the picture
// got written as a PNG named after `name` in the test temporary directory.
::testing::AssertionResult framebuffer_is(const std::vector<std::uint8_t>& expected, const std::string& name);

}  // namespace test_host
