cmake_minimum_required(VERSION 3.25)

# Builds the Debian package into a scratch directory and checks its control
# fields and, unpacked, the tree it installs under /usr.
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT result EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "${command} failed (${result}):\n${out}\n${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
run(${CPACK} --config ${CONFIG} -G DEB -B ${WORK})

file(GLOB debs ${WORK}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package, found: ${debs}")
endif()
run(${DPKG_DEB} -f ${debs} Architecture)
string(STRIP "${out}" arch)
get_filename_component(name ${debs} NAME)
if(NOT name STREQUAL "quorvil_${VERSION}_${arch}.deb")
    message(FATAL_ERROR "package file is ${name}")
endif()

foreach(field_value "Package=quorvil" "Version=${VERSION}" "Section=web")
    string(REPLACE "=" ";" pair ${field_value})
    list(GET pair 0 field)
    list(GET pair 1 expected)
    run(${DPKG_DEB} -f ${debs} ${field})
    string(STRIP "${out}" value)
    if(NOT value STREQUAL expected)
        message(FATAL_ERROR "${field}: '${value}', expected '${expected}'")
    endif()
endforeach()

run(${DPKG_DEB} -f ${debs} Maintainer Description)
if(NOT out MATCHES "Maintainer: .+<.+@.+>" OR NOT out MATCHES "多页面" OR NOT out MATCHES "web browser")
    message(FATAL_ERROR "maintainer or description missing:\n${out}")
endif()

# The plugins, fonts and translations are loaded at run time; the Qt
# libraries come from dpkg-shlibdeps, which reads the program and the engine.
run(${DPKG_DEB} -f ${debs} Depends)
string(REPLACE "," ";" depends "${out}")
set(packages)
foreach(entry IN LISTS depends)
    string(REGEX REPLACE "^[ \n]*([^ \n(]+).*" "\\1" package "${entry}")
    list(APPEND packages ${package})
endforeach()
foreach(needed qt6-qpa-plugins qt6-translations-l10n fonts-noto-cjk
        libqt6widgets6 libqt6webenginewidgets6 libqt6pdf6 libnss3)
    if(NOT needed IN_LIST packages)
        message(FATAL_ERROR "Depends lacks ${needed}: ${out}")
    endif()
endforeach()

# An input method for Chinese is recommended, not required: Fcitx 5's Qt 6
# front end or IBus, whichever the desktop runs.
run(${DPKG_DEB} -f ${debs} Recommends)
string(STRIP "${out}" recommends)
if(NOT recommends STREQUAL "fcitx5-frontend-qt6 | ibus")
    message(FATAL_ERROR "Recommends: '${recommends}', expected 'fcitx5-frontend-qt6 | ibus'")
endif()
if(packages MATCHES "fcitx|ibus")
    message(FATAL_ERROR "an input method is a dependency: ${packages}")
endif()

set(root ${WORK}/root)
run(${DPKG_DEB} -x ${debs} ${root})
foreach(rel
        usr/bin/quorvil
        usr/bin/quorvil-options
        usr/share/applications/quorvil.desktop
        usr/share/applications/quorvil-options.desktop
        usr/share/metainfo/org.example.quorvil.metainfo.xml
        usr/share/icons/hicolor/48x48/apps/quorvil.png
        usr/share/icons/hicolor/scalable/apps/quorvil.svg)
    if(NOT EXISTS ${root}/${rel})
        message(FATAL_ERROR "not in the package: /${rel}")
    endif()
endforeach()

# The program looks for its engine beside itself, at a path relative to its
# own directory; that path must lead to the packaged plugin. The program holds
# its paths as UTF-16 string literals.
file(STRINGS ${root}/usr/bin/quorvil paths REGEX "libquorvil_webengine\\.so$" ENCODING UTF-16LE)
set(found FALSE)
foreach(path IN LISTS paths)
    # A neighbouring literal can run into the start of the one we want.
    string(REGEX MATCH "(\\.\\./)+.*$" path "${path}")
    if(path AND EXISTS ${root}/usr/bin/${path})
        set(found TRUE)
    endif()
endforeach()
if(NOT found)
    file(GLOB_RECURSE plugin RELATIVE ${root} ${root}/*/libquorvil_webengine.so)
    message(FATAL_ERROR "the engine path in the program (${paths}) misses /${plugin}")
endif()

# The PDF printer is a plugin loaded from beside the engine plugin.
file(GLOB_RECURSE plugin ${root}/*/libquorvil_webengine.so)
get_filename_component(plugin_dir "${plugin}" DIRECTORY)
foreach(sibling libquorvil_qtpdf.so)
    if(NOT EXISTS ${plugin_dir}/${sibling})
        message(FATAL_ERROR "${sibling} is not beside the engine plugin in ${plugin_dir}")
    endif()
endforeach()

run(${DESKTOP_FILE_VALIDATE} ${root}/usr/share/applications/quorvil.desktop
    ${root}/usr/share/applications/quorvil-options.desktop)
# The options program is a settings tool with the browser's icon, named
# apart from the browser in the desktop's menu.
file(READ ${root}/usr/share/applications/quorvil-options.desktop entry)
foreach(line "Name=Quorvil浏览器 选项" "Exec=quorvil-options" "Icon=quorvil" "Categories=Settings;")
    string(FIND "${entry}" "\n${line}\n" at)
    if(at LESS 0)
        message(FATAL_ERROR "quorvil-options.desktop lacks ${line}:\n${entry}")
    endif()
endforeach()
run(${APPSTREAMCLI} validate-tree --no-net ${root})
file(REMOVE_RECURSE ${WORK})
