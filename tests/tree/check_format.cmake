# Fails when a C or C++ file of the tree differs from what clang-format makes
# of it with the tree's .clang-format.
if(NOT CLANG_FORMAT)
    message(FATAL_ERROR "clang-format was not found (Debian package clang-format)")
endif()
file(GLOB_RECURSE files RELATIVE ${ROOT}
    ${ROOT}/src/*.cpp ${ROOT}/src/*.h
    ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h
    ${ROOT}/fuzz/*.cpp ${ROOT}/bench/*.cpp ${ROOT}/bench/*.c)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
    WORKING_DIRECTORY ${ROOT}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "clang-format would change the files above: run clang-format -i on them")
endif()
list(LENGTH files count)
message(STATUS "${count} files formatted as .clang-format says")
