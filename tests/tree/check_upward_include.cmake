# Builds the layer probes of tests/tree: each allowed include must compile,
# each upward one must fail because its header is not found.
function(build_probe target result output)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
        RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
    set(${result} ${code} PARENT_SCOPE)
    set(${output} "${out}" PARENT_SCOPE)
endfunction()

# allowed(<probe> <what>): the probe compiles.
function(allowed target what)
    build_probe(${target} code out)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "${what} did not compile:\n${out}")
    endif()
endfunction()

# refused(<probe> <header> <from>): the probe fails, for want of the header.
function(refused target header from)
    build_probe(${target} code out)
    if(code EQUAL 0)
        message(FATAL_ERROR "An include of ${header} from ${from} compiled")
    endif()
    string(REPLACE "." "\\." pattern "${header}")
    if(NOT out MATCHES "${pattern}: No such file or directory")
        message(FATAL_ERROR "The include of ${header} from ${from} failed, but not for want of its header:\n${out}")
    endif()
    message(STATUS "${header} is not found from ${from}")
endfunction()

allowed(layer_probe_allowed "An include the controls layer may make")
refused(layer_probe_upward app/windows.h "the controls layer")
allowed(layer_probe_feature_allowed "An include the downloads feature may make")
refused(layer_probe_feature_upward webengine/backend/webpage.h "the downloads feature")
refused(layer_probe_feature_sideways webengine/windows/popupwindow.h "the downloads feature")
