# Builds the two layer probes of tests/tree: the allowed include must
# compile, the upward one must fail because its header is not found.
function(build_probe target result output)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
        RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
    set(${result} ${code} PARENT_SCOPE)
    set(${output} "${out}" PARENT_SCOPE)
endfunction()

build_probe(layer_probe_allowed code out)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "An include the controls layer may make did not compile:\n${out}")
endif()
build_probe(layer_probe_upward code out)
if(code EQUAL 0)
    message(FATAL_ERROR "An include of app/windows.h from the controls layer compiled")
endif()
if(NOT out MATCHES "app/windows\\.h: No such file or directory")
    message(FATAL_ERROR "The upward include failed, but not for want of its header:\n${out}")
endif()
message(STATUS "app/windows.h is not found from the controls layer; core/twips.h is")
