# Names the OpenMP runtime that find_package(OpenMP) chose, as
# SQRT_REPORT_OPENMP_RUNTIME (libgomp, libomp or unknown), and stops the
# configure step when a preset pinned a different one: a Clang build that
# silently fell back to libgomp would otherwise test the wrong runtime.

if("gomp" IN_LIST OpenMP_CXX_LIB_NAMES)
    set(SQRT_REPORT_OPENMP_RUNTIME libgomp)
elseif("omp" IN_LIST OpenMP_CXX_LIB_NAMES)
    set(SQRT_REPORT_OPENMP_RUNTIME libomp)
else()
    set(SQRT_REPORT_OPENMP_RUNTIME unknown)
endif()
message(STATUS "OpenMP runtime: ${SQRT_REPORT_OPENMP_RUNTIME} (${OpenMP_CXX_LIB_NAMES})")

if(SQRT_REPORT_EXPECT_OPENMP AND NOT SQRT_REPORT_EXPECT_OPENMP STREQUAL SQRT_REPORT_OPENMP_RUNTIME)
    message(FATAL_ERROR
        "This build must link ${SQRT_REPORT_EXPECT_OPENMP}, but OpenMP resolved to "
        "${SQRT_REPORT_OPENMP_RUNTIME} (${OpenMP_CXX_LIB_NAMES}).")
endif()
