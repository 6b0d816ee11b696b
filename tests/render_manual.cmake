# Renders the manual page as man(1) would and fails on any warning from groff.
# Run with: cmake -DGROFF=<groff> -DPAGE=<page> -P render_manual.cmake
execute_process(
    # -P-cbou: plain text, no overstrike for bold or underline.
    COMMAND "${GROFF}" -ww -man -Tutf8 -P-cbou "${PAGE}"
    OUTPUT_VARIABLE rendered
    ERROR_VARIABLE warnings
    RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff failed (${status}) or warned:\n${warnings}")
endif()
foreach(section NAME SYNOPSIS DESCRIPTION OUTPUT ENVIRONMENT "EXIT STATUS" NOTES)
    if(NOT rendered MATCHES "\n${section}\n")
        message(FATAL_ERROR "The rendered page has no ${section} section")
    endif()
endforeach()
