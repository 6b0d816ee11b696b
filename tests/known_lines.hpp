#pragma once

#include <array>
#include <string_view>

// The report lines of the first sixteen members (a = 1 to 16), worked out
// independently of the program and fixed here.
namespace test_support {

inline constexpr std::array<std::string_view, 16> first_sixteen_lines = {
    "sqrt(1) = 1 a - b*b = 0",
    "sqrt(2) = 1.41421 a - b*b = 4.44089e-16",
    "sqrt(3) = 1.73205 a - b*b = 4.44089e-16",
    "sqrt(4) = 2 a - b*b = 0",
    "sqrt(5) = 2.23607 a - b*b = -8.88178e-16",
    "sqrt(6) = 2.44949 a - b*b = 8.88178e-16",
    "sqrt(7) = 2.64575 a - b*b = -8.88178e-16",
    "sqrt(8) = 2.82843 a - b*b = 1.77636e-15",
    "sqrt(9) = 3 a - b*b = 0",
    "sqrt(10) = 3.16228 a - b*b = 1.77636e-15",
    "sqrt(11) = 3.31662 a - b*b = 0",
    "sqrt(12) = 3.4641 a - b*b = 1.77636e-15",
    "sqrt(13) = 3.60555 a - b*b = -1.77636e-15",
    "sqrt(14) = 3.74166 a - b*b = 0",
    "sqrt(15) = 3.87298 a - b*b = -1.77636e-15",
    "sqrt(16) = 4 a - b*b = 0",
};

} // namespace test_support
