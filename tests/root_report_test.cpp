#include "known_lines.hpp"
#include "root_report.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace {

using sqrt_report::newton_root;
using sqrt_report::radicand;
using sqrt_report::residual;

std::string report_line(double a, double b) {
    sqrt_report::LineBuffer buffer;
    return std::string(sqrt_report::report_line(a, b, buffer));
}

std::string line_for_member(int thread_number) {
    return report_line(radicand(thread_number), newton_root(thread_number));
}

TEST(ReportLine, FirstSixteenMembers) {
    for (int t = 0; t < 16; ++t) {
        const auto& expected = test_support::first_sixteen_lines[static_cast<std::size_t>(t)];
        EXPECT_EQ(line_for_member(t), std::string(expected) + "\n") << "thread number " << t;
    }
}

TEST(NewtonRoot, RadicandIsThreadNumberPlusOne) {
    EXPECT_EQ(radicand(0), 1.0);
    EXPECT_EQ(radicand(12), 13.0);
    EXPECT_EQ(radicand(2'147'483'646), 2'147'483'647.0);
}

// The fifteen steps stop one unit in the last place away from the correctly
// rounded root for these two radicands. A library square root would land on
// the rounded root, and a fused multiply-add would compute the exact residual;
// both change the printed line.
TEST(NewtonRoot, StopsBesideTheRoundedRootWhereALibraryRootWouldNot) {
    const double root_of_2 = newton_root(1);
    EXPECT_EQ(root_of_2, 0x1.6a09e667f3bccp+0); // 1.414213562373095
    EXPECT_EQ(root_of_2, std::nextafter(std::sqrt(2.0), 0.0));
    EXPECT_EQ(residual(2.0, root_of_2), 0x1p-51); // 4.440892098500626e-16

    const double root_of_13 = newton_root(12);
    EXPECT_EQ(root_of_13, std::nextafter(std::sqrt(13.0), 4.0)); // 3.6055512754639896
    EXPECT_LT(residual(13.0, root_of_13), 0.0);

    EXPECT_EQ(report_line(2.0, std::sqrt(2.0)), "sqrt(2) = 1.41421 a - b*b = -4.44089e-16\n");
}

TEST(Residual, RoundsTheProductBeforeSubtracting) {
    // b*b rounded then subtracted is a whole multiple of the ulp; a fused
    // multiply-add would keep the low bits of the exact square.
    const double b = newton_root(12);
    const double fused = std::fma(-b, b, 13.0);
    const double rounded = residual(13.0, b);
    EXPECT_NE(fused, rounded);
    EXPECT_EQ(rounded, -0x1p-49); // -1.77636e-15
}

TEST(NewtonRoot, PerfectSquaresAreExact) {
    for (int root = 1; root <= 1000; ++root) {
        const int thread_number = root * root - 1;
        ASSERT_EQ(newton_root(thread_number), static_cast<double>(root)) << "root " << root;
        const std::string line = line_for_member(thread_number);
        ASSERT_TRUE(line.ends_with(" a - b*b = 0\n")) << line;
    }
}

// Every radicand up to a million ends on the correctly rounded root (the
// hardware square root is exact) or on one of its two neighbours.
TEST(NewtonRoot, WithinOneUlpOfTheRoundedRootUpToAMillion) {
    int off_by_one = 0;
    for (int t = 0; t < 1'000'000; ++t) {
        const double a = radicand(t);
        const double rounded = std::sqrt(a);
        const double b = newton_root(t);
        if (b != rounded) {
            ASSERT_TRUE(b == std::nextafter(rounded, 0.0) || b == std::nextafter(rounded, a))
                << "a = " << a;
            ++off_by_one;
        }
    }
    // The table above already shows some off-by-one results; if none showed up
    // here, the loop would not be testing the iteration at all.
    EXPECT_GT(off_by_one, 0);
}

// Numbers are written in the stream's default "%g"-like form with six
// significant digits.
TEST(ReportLine, NumberFormatAtTheEdges) {
    struct Case {
        double a;
        double b;
        const char* expected;
    };
    const Case cases[] = {
        // Rounded to six digits: the seventh digit 5 with an even sixth rounds down.
        {1000005.0, 1000.0, "sqrt(1e+06) = 1000 a - b*b = 5\n"},
        {1000015.0, 1000.0, "sqrt(1.00002e+06) = 1000 a - b*b = 15\n"},
        // Rounding carries into a new digit: 999.9995 is stored just above it.
        {999999.0, 999.9995, "sqrt(999999) = 1000 a - b*b = -2.5006e-07\n"},
        {123456.0, 0.0001, "sqrt(123456) = 0.0001 a - b*b = 123456\n"},
        {1.0, 0.00001234, "sqrt(1) = 1.234e-05 a - b*b = 1\n"},
        {1e100, 1e50, "sqrt(1e+100) = 1e+50 a - b*b = -1.94267e+84\n"},
        {3.0, -1.5, "sqrt(3) = -1.5 a - b*b = 0.75\n"},
        // The widest numbers there are: the whole line still fits the buffer.
        {-1.23456e-300, -1.23456e-200,
         "sqrt(-1.23456e-300) = -1.23456e-200 a - b*b = -1.23456e-300\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(report_line(c.a, c.b), c.expected);
    }
}

// The line is assembled without a stream, but its bytes must be exactly what a
// default-formatted standard stream writes for the same numbers.
std::string stream_formatted_line(double a, double b) {
    std::ostringstream line;
    line << "sqrt(" << a << ") = " << b << " a - b*b = " << residual(a, b) << '\n';
    return line.str();
}

TEST(ReportLine, MatchesADefaultFormattedStreamForEveryMemberUpToAMillion) {
    for (int t = 0; t < 1'000'000; ++t) {
        const double a = radicand(t);
        const double b = newton_root(t);
        ASSERT_EQ(report_line(a, b), stream_formatted_line(a, b)) << "thread number " << t;
    }
}

TEST(ReportLine, MatchesADefaultFormattedStreamForAnyFiniteNumbers) {
    const double awkward[] = {
        0.0,
        -0.0,
        9.999995,
        9.9999949999,
        999.9995,
        999999.5,
        1000005.0,
        0.0001,
        0.000099999949,
        0.00009999995,
        1e-5,
        123456.5,
        1e15,
        1e300,
        4.9406564584124654e-324,
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::max(),
        2147483647.0,
    };
    for (const double a : awkward) {
        for (const double b : awkward) {
            ASSERT_EQ(report_line(a, b), stream_formatted_line(a, b)) << a << " " << b;
        }
    }
    std::mt19937_64 bits(20261213);
    for (int i = 0; i < 200'000; ++i) {
        const double a = std::bit_cast<double>(bits());
        const double b = std::bit_cast<double>(bits());
        if (std::isfinite(a) && std::isfinite(b) && std::isfinite(residual(a, b))) {
            ASSERT_EQ(report_line(a, b), stream_formatted_line(a, b)) << a << " " << b;
        }
    }
}

} // namespace
