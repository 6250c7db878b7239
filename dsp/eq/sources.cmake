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
