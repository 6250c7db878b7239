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
gtest_discover_tests(rwgl_host_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600 LABELS host)
