# Loads the built bundle the way a DAW does. It hosts through JUCE's VST3 format, which
# needs JUCE compiled with hosting enabled, so it compiles its own copy of the modules
# and does not link the product library.
juce_add_console_app(rwgl_host_tests PRODUCT_NAME "rwgl_host_tests")
target_sources(rwgl_host_tests PRIVATE
    host/HostTestMain.cpp
    host/HostedPlugin.h
    host/HostedPlugin.cpp
    host/HostIdentityTest.cpp
    host/HostAudioTest.cpp
    host/HostSidechainTest.cpp
    host/HostEditorTest.cpp
    support/DisplaySkip.h
    support/ScopedWindowManagerAtoms.h
    support/ScopedWindowManagerAtoms.cpp
    host/HostStateTest.cpp)
target_compile_definitions(rwgl_host_tests PRIVATE
    JUCE_PLUGINHOST_VST3=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_FLAC=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    RWGL_BUNDLE_PATH="$<TARGET_GENEX_EVAL:RWGlide04_VST3,$<TARGET_PROPERTY:RWGlide04_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>")
target_include_directories(rwgl_host_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR})
target_link_libraries(rwgl_host_tests PRIVATE
    juce::juce_audio_processors
    juce::juce_audio_utils
    PkgConfig::RWGL_PNG
    PkgConfig::RWGL_ZLIB
    GTest::gtest
    X11
    juce::juce_recommended_config_flags)
add_dependencies(rwgl_host_tests RWGlide04_VST3)
gtest_discover_tests(rwgl_host_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600 LABELS host ${RWGL_DISPLAY_LOCK})

# Hosts the built binary on the bare VST3 interfaces (no JUCE) and counts what each process call
# allocates and locks. It replaces operator new and delete, the malloc family and the locking
# calls, and exports them, so the loaded plug-in's calls bind to its definitions first.
include(host/raw-host.cmake)
add_executable(rwgl_vst3_process_tests
    host/Vst3ProcessCallTest.cpp
    host/CallCounter.h
    host/CallCounter.cpp
    ${rwgl_raw_host_sources})
rwgl_use_raw_host(rwgl_vst3_process_tests)
target_compile_definitions(rwgl_vst3_process_tests PRIVATE RWGL_UNPATCHED_BINARY="$<TARGET_FILE:rwgl_unpatched_vst3>")
target_link_libraries(rwgl_vst3_process_tests PRIVATE GTest::gtest GTest::gtest_main)
target_link_options(rwgl_vst3_process_tests PRIVATE
    "-Wl,--dynamic-list=${CMAKE_CURRENT_SOURCE_DIR}/host/exported-symbols.list")
set_property(TARGET rwgl_vst3_process_tests APPEND PROPERTY LINK_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/host/exported-symbols.list")
add_dependencies(rwgl_vst3_process_tests RWGlide04_VST3 rwgl_unpatched_vst3)
gtest_discover_tests(rwgl_vst3_process_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600 LABELS host)

# The plug-in binary once more, its VST3 wrapper compiled without the JUCE patch that removes the
# wrapper's allocations (the product library is the same), so the counter test shows that it
# sees them.
add_library(rwgl_unpatched_vst3 MODULE
    "${RWGL_JUCE_MODULES_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp")
target_include_directories(rwgl_unpatched_vst3 BEFORE PRIVATE
    "${RWGL_JUCE_WITHOUT_WRAPPER_FIX_DIR}"
    "${RWGL_JUCE_MODULES_DIR}"
    "${rwgl_vst3_sdk}")
target_include_directories(rwgl_unpatched_vst3 PRIVATE
    "$<FILTER:$<TARGET_PROPERTY:RWGlide04,INCLUDE_DIRECTORIES>,EXCLUDE,juce-patched>")
target_compile_definitions(rwgl_unpatched_vst3 PRIVATE
    $<TARGET_PROPERTY:juce_audio_plugin_client_VST3,INTERFACE_COMPILE_DEFINITIONS>)
target_link_libraries(rwgl_unpatched_vst3 PRIVATE RWGlide04)
target_link_options(rwgl_unpatched_vst3 PRIVATE "-Wl,--no-undefined")
set_target_properties(rwgl_unpatched_vst3 PROPERTIES
    PREFIX ""
    POSITION_INDEPENDENT_CODE TRUE
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)

# The module must be one glibc can unload.
find_program(RWGL_READELF NAMES readelf ${CMAKE_READELF})
if(RWGL_READELF AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_test(NAME Vst3Module.DefinesNoUniqueSymbols
        COMMAND ${CMAKE_COMMAND} -DREADELF=${RWGL_READELF} -DMODULE=$<TARGET_FILE:RWGlide04_VST3>
            -P ${CMAKE_CURRENT_SOURCE_DIR}/host/CheckNoUniqueSymbols.cmake)
endif()

# Damaged states and streams, over-long or over-wide process calls, indices and ids that name
# nothing, null messages and arrangements and parameter values that are not numbers, a host that
# holds a lock around loading a state which its restartComponent takes, and a host choosing
# programs, through the bare VST3 interfaces. The sanitizer tree builds the same test over its own bundle.
add_executable(rwgl_vst3_hostile_tests
    host/HostHostileInputTest.cpp
    host/HostLockedStateLoadTest.cpp
    host/HostProgramChangeTest.cpp
    host/HostileHostObjects.h
    host/HostileHostObjects.cpp
    ${rwgl_raw_host_sources})
rwgl_use_raw_host(rwgl_vst3_hostile_tests)
target_link_libraries(rwgl_vst3_hostile_tests PRIVATE GTest::gtest GTest::gtest_main)
add_dependencies(rwgl_vst3_hostile_tests RWGlide04_VST3)
gtest_discover_tests(rwgl_vst3_hostile_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600 LABELS host)

# Several instances' editors on the bare VST3 interfaces, hosted as a Linux DAW hosts them: one run
# loop of the host's own for all views and an X11 window per view.
add_executable(rwgl_vst3_editor_tests
    host/Vst3EditorTestMain.cpp
    host/Vst3EditorRunLoopTest.cpp
    host/Vst3EditorSizeTest.cpp
    host/Vst3EditorXErrorTest.cpp
    host/ParameterLookup.h
    host/Vst3EditorLifetimeTest.cpp
    host/Vst3EditorRunLoopRemovalTest.cpp
    host/HostEditorWindow.h
    host/HostEditorWindow.cpp
    host/HostRunLoop.h
    host/HostRunLoop.cpp
    support/DisplaySkip.h
    support/ScopedWindowManagerAtoms.h
    support/ScopedWindowManagerAtoms.cpp
    ${rwgl_raw_host_sources})
rwgl_use_raw_host(rwgl_vst3_editor_tests)
target_include_directories(rwgl_vst3_editor_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(rwgl_vst3_editor_tests PRIVATE GTest::gtest X11)
target_compile_definitions(rwgl_vst3_editor_tests PRIVATE RWGL_EDITOR_HOST_PROGRAM="$<TARGET_FILE:rwgl_vst3_editor_host>")
add_dependencies(rwgl_vst3_editor_tests RWGlide04_VST3 rwgl_vst3_editor_host)
gtest_discover_tests(rwgl_vst3_editor_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600 LABELS host ${RWGL_DISPLAY_LOCK})

# A host process for one editor, run by rwgl_vst3_editor_tests once per case: hosts that destroy
# the editor's windows, end the process from their X error handler, die with the editor open,
# unload the plug-in and load an updated build, or load two files of it.
add_executable(rwgl_vst3_editor_host
    host/Vst3EditorHostProcess.cpp
    host/ParameterLookup.h
    host/HostEditorWindow.h
    host/HostEditorWindow.cpp
    host/HostRunLoop.h
    host/HostRunLoop.cpp
    host/XErrorCountingProxy.h
    host/XErrorCountingProxy.cpp
    support/ScopedWindowManagerAtoms.h
    support/ScopedWindowManagerAtoms.cpp
    ${rwgl_raw_host_sources})
rwgl_use_raw_host(rwgl_vst3_editor_host)
target_include_directories(rwgl_vst3_editor_host PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(rwgl_vst3_editor_host PRIVATE X11)
add_dependencies(rwgl_vst3_editor_host RWGlide04_VST3)
