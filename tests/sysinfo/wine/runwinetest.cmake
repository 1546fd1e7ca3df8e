# Runs PROGRAM under WINE in a fresh prefix below WORK_DIR and removes the
# prefix afterwards. No display and no network are needed: the prefix is
# booted headless and Wine is told not to install Mono or Gecko.

if(NOT WINE OR NOT EXISTS "${WINE}")
    message(FATAL_ERROR "wine64 not found; install the wine64 package to run this test")
endif()

string(RANDOM LENGTH 8 suffix)
set(prefix "${WORK_DIR}/wineprefix-${suffix}")
file(REMOVE_RECURSE "${prefix}")
file(MAKE_DIRECTORY "${prefix}")

set(ENV{WINEPREFIX} "${prefix}")
set(ENV{WINEDEBUG} "-all")
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")
set(ENV{WINEARCH} "win64")
# The double-byte case needs the Chinese ANSI code page (936).
set(ENV{LANG} "zh_CN.UTF-8")
set(ENV{LC_ALL} "zh_CN.UTF-8")
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})

string(TIMESTAMP started "%s")
execute_process(COMMAND "${WINE}" wineboot --init
    RESULT_VARIABLE boot_result
    OUTPUT_VARIABLE boot_output ERROR_VARIABLE boot_output
    TIMEOUT 40)
string(TIMESTAMP booted "%s")
if(boot_result EQUAL 0)
    execute_process(COMMAND "${WINE}" "${PROGRAM}"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output ERROR_VARIABLE errors
        TIMEOUT 30)
endif()
string(TIMESTAMP finished "%s")

if(WINESERVER)
    execute_process(COMMAND "${WINESERVER}" -k RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
endif()
file(REMOVE_RECURSE "${prefix}")

math(EXPR boot_seconds "${booted} - ${started}")
math(EXPR run_seconds "${finished} - ${booted}")
message(STATUS "wineboot ${boot_seconds} s, test ${run_seconds} s")
if(NOT boot_result EQUAL 0)
    message(FATAL_ERROR "wineboot failed (${boot_result}):\n${boot_output}")
endif()
message("${output}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the Windows registry test failed (${result}):\n${errors}")
endif()
