target_sources(RWGlide04 PRIVATE
    dsp/eq/EqDefaults.h
    dsp/eq/EqSectionBuilders.h
    dsp/eq/EqSectionBuilders.cpp
    dsp/eq/EqDesign.h
    dsp/eq/EqDesign.cpp
    dsp/eq/EqResponse.h
    dsp/eq/EqResponse.cpp
    dsp/eq/EqCascade.h
    dsp/eq/EqCascade.cpp
    dsp/eq/EqCascadeAvx512.h
    dsp/eq/EqEngine.h
    dsp/eq/EqEngine.cpp)
rwgl_simd_path_sources(avx512 dsp/eq/EqCascadeAvx512.cpp)
# The cascade's kernels start on a cache line. Otherwise where the linker happens to put them moves
# their loops across the processor's fetch windows, which cost up to 13 % on a loaded machine.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    set_source_files_properties(dsp/eq/EqCascade.cpp PROPERTIES COMPILE_OPTIONS -falign-functions=64)
endif()
