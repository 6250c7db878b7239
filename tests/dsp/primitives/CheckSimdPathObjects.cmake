# cmake -DNM=<nm> -DPATH_NAMESPACE=<name> -DOBJECTS=<a|b|...> -P CheckSimdPathObjects.cmake
#
# The objects of a wider instruction-set path run only where the processor has it. Code the
# linker may merge with other objects' copies (weak and unique symbols) must therefore live in
# the path's own namespace, or a baseline caller could be handed the wider copy; and nothing may
# run at load time (a static initialiser would run on every processor).
string(REPLACE "|" ";" objects "${OBJECTS}")
set(faults "")

foreach(object IN LISTS objects)
    execute_process(COMMAND ${NM} -C --defined-only ${object} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${NM} failed on ${object}")
    endif()

    string(REPLACE "\n" ";" lines "${symbols}")
    foreach(line IN LISTS lines)
        if(line MATCHES "^[0-9a-f]* ([A-Za-z]) (.*)$")
            set(kind ${CMAKE_MATCH_1})
            set(name "${CMAKE_MATCH_2}")
            if(kind MATCHES "^[Wwui]$" AND NOT name MATCHES "::${PATH_NAMESPACE}::")
                string(APPEND faults "\n  ${object}: shared code outside ${PATH_NAMESPACE}: ${name}")
            endif()
            if(name MATCHES "_GLOBAL__sub_I|__static_initialization")
                string(APPEND faults "\n  ${object}: runs at load time: ${name}")
            endif()
        endif()
    endforeach()
endforeach()

list(LENGTH objects count)
if(count EQUAL 0)
    message(FATAL_ERROR "no objects given")
endif()
if(faults)
    message(FATAL_ERROR "SIMD path objects share code or run at load:${faults}")
endif()
message(STATUS "${count} objects checked")
