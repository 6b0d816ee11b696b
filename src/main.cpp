#include "root_report.hpp"

#include <omp.h>

#include <iostream>
#include <string_view>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

// Flush denormal results to zero and read denormal operands as zero (the FTZ
// and DAZ bits of MXCSR). No value of the report comes near the denormal
// range, so this never changes the output; it keeps every member's arithmetic
// on the fast path. Set on the starting thread before the fork. Without SSE
// there is no such control, and this does nothing.
void enable_flush_to_zero() {
#if defined(__SSE__)
    constexpr unsigned int ftz_and_daz = 0x8040U;
    _mm_setcsr(_mm_getcsr() | ftz_and_daz);
#endif
}

} // namespace

// Arguments are deliberately ignored: only the runtime's team size changes the
// report.
int main() {
    enable_flush_to_zero();

    // Set under the critical section, read after the team has joined.
    bool line_lost = false;

#pragma omp parallel shared(line_lost)
    {
        const int thread_number = omp_get_thread_num();
        const double a = sqrt_report::radicand(thread_number);
        const double b = sqrt_report::newton_root(thread_number);
        // The whole line is formatted outside the lock and inserted in one
        // piece, so it reaches standard error in a single write and stays whole
        // even when several processes share the same pipe.
        sqrt_report::LineBuffer buffer;
        const std::string_view line = sqrt_report::report_line(a, b, buffer);

#pragma omp critical
        {
            std::cerr << line;
            std::cerr.flush();
            if (!std::cerr) {
                line_lost = true;
            }
        }
    }

    // The report is the program's only output: a missing line is a failure.
    return line_lost ? 1 : 0;
}
