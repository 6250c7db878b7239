# Kernels compiled for a wider instruction-set path than the x86-64 baseline. Each path's
# sources form an object library built with that path's flags only, never fused into FMA
# (-ffp-contract=off), and its objects go into the product library; the code chooses a path
# once, at run time, from the processor's features (dsp/primitives/SimdPath.cpp).

set(RWGL_SIMD_PATHS_BUILT FALSE)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    set(RWGL_SIMD_PATHS_BUILT TRUE)
endif()

# rwgl_simd_path_sources(<path> <sources>...): sources of the kernels of one path (avx2, avx512).
function(rwgl_simd_path_sources path)
    if(NOT RWGL_SIMD_PATHS_BUILT)
        return()
    endif()

    if(path STREQUAL "avx2")
        set(flags -mavx2 -ffp-contract=off)
    elseif(path STREQUAL "avx512")
        set(flags -mavx512f -ffp-contract=off)
    else()
        message(FATAL_ERROR "No SIMD path called ${path}")
    endif()

    set(objects rwgl_simd_${path})
    if(NOT TARGET ${objects})
        add_library(${objects} OBJECT)
        set_target_properties(${objects} PROPERTIES POSITION_INDEPENDENT_CODE ON)
        target_include_directories(${objects} PRIVATE ${CMAKE_SOURCE_DIR})
        target_compile_options(${objects} PRIVATE ${flags})
        target_link_libraries(${objects} PRIVATE juce::juce_recommended_config_flags juce::juce_recommended_warning_flags)
        target_sources(RWGlide04 PRIVATE $<TARGET_OBJECTS:${objects}>)
        string(TOUPPER ${path} upper)
        target_compile_definitions(RWGlide04 PUBLIC RWGL_HAS_${upper}_PATH=1)
        target_compile_definitions(${objects} PRIVATE RWGL_HAS_${upper}_PATH=1)
        set_property(GLOBAL APPEND PROPERTY RWGL_SIMD_PATH_OBJECT_LIBRARIES ${objects})
    endif()
    target_sources(${objects} PRIVATE ${ARGN})
endfunction()
