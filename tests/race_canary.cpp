// Deliberately wrong: every member adds to one unprotected counter. The race
// check must report this, or its silence about the real program is worthless.
#include <omp.h>

#include <cstdio>

int main() {
    int unprotected_total = 0;
#pragma omp parallel num_threads(4) shared(unprotected_total)
    { unprotected_total += omp_get_thread_num() + 1; }
    std::printf("%d\n", unprotected_total);
    return 0;
}
