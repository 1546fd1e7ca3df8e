# Installs the build into a scratch prefix and checks that the desktop entry
# and the hicolor icons land where a desktop looks for them.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
    applications/quorvil.desktop
    applications/quorvil-options.desktop
    icons/hicolor/16x16/apps/quorvil.png
    icons/hicolor/32x32/apps/quorvil.png
    icons/hicolor/48x48/apps/quorvil.png
    icons/hicolor/256x256/apps/quorvil.png
    icons/hicolor/scalable/apps/quorvil.svg)
foreach(rel IN LISTS expected)
    if(NOT EXISTS ${PREFIX}/${DATADIR}/${rel})
        message(FATAL_ERROR "not installed: ${DATADIR}/${rel}")
    endif()
endforeach()

# Each PNG goes to the folder of its own size.
foreach(size 16 32 48 256)
    file(READ ${PREFIX}/${DATADIR}/icons/hicolor/${size}x${size}/apps/quorvil.png header
        LIMIT 24 HEX)
    string(SUBSTRING "${header}" 32 8 width)
    math(EXPR width "0x${width}")
    if(NOT width EQUAL size)
        message(FATAL_ERROR "${size}x${size}/apps/quorvil.png is ${width} pixels wide")
    endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
