# The bare VST3 host (tests/host/RawVst3Host) and the few SDK sources it needs, for test programs
# that load the built bundle's binary without JUCE.
set(rwgl_vst3_sdk "${RWGL_JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK")
set(rwgl_raw_host_sources
    ${CMAKE_CURRENT_LIST_DIR}/RawVst3Host.h
    ${CMAKE_CURRENT_LIST_DIR}/RawVst3Host.cpp
    ${rwgl_vst3_sdk}/pluginterfaces/base/funknown.cpp
    ${rwgl_vst3_sdk}/pluginterfaces/base/coreiids.cpp
    ${rwgl_vst3_sdk}/pluginterfaces/base/ustring.cpp
    ${rwgl_vst3_sdk}/public.sdk/source/vst/vstinitiids.cpp)

find_package(Threads REQUIRED)

# rwgl_use_raw_host(<target>): the SDK headers, the host's folder and the path of the bundle's binary.
function(rwgl_use_raw_host target)
    target_include_directories(${target} SYSTEM PRIVATE ${rwgl_vst3_sdk})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/..)
    target_compile_definitions(${target} PRIVATE RWGL_BUNDLE_BINARY="$<TARGET_FILE:RWGlide04_VST3>")
    target_link_libraries(${target} PRIVATE Threads::Threads ${CMAKE_DL_LIBS})
endfunction()
