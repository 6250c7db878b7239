# GCC 12 reports -Wdangling-pointer for every ListenerList call JUCE 7.0.5 compiles: the list keeps
# the address of the call's local iterator while the call runs, and takes it out again before it
# returns. The warning is kept for the project's own sources, so only JUCE's sources drop it.
#
# rwgl_quiet_juce_sources(<target>...): JUCE's module sources, as compiled by these targets, are
# built without the warning. Call it after the targets exist (their folders hold the properties).
function(rwgl_quiet_juce_sources)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 12)
        return()
    endif()

    # rwgl_juce_targets: every JUCE target that names module files (cmake/JucePatches.cmake).
    set(sources)
    foreach(juce_target IN LISTS rwgl_juce_targets)
        if(TARGET ${juce_target})
            get_target_property(target_sources ${juce_target} INTERFACE_SOURCES)
            if(target_sources)
                list(APPEND sources ${target_sources})
            endif()
        endif()
    endforeach()
    # The wrapper compiled from the original modules too (the test binary without the first patch).
    list(APPEND sources "${RWGL_JUCE_MODULES_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp")
    list(FILTER sources INCLUDE REGEX "\\.(c|cpp|mm)$")
    list(REMOVE_DUPLICATES sources)

    set(targets)
    foreach(target IN LISTS ARGN)
        if(TARGET ${target})
            list(APPEND targets ${target})
        endif()
    endforeach()
    set_property(SOURCE ${sources} TARGET_DIRECTORY ${targets} APPEND PROPERTY COMPILE_OPTIONS -Wno-dangling-pointer)
endfunction()
