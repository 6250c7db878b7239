target_sources(RWGlide04 PRIVATE
    dsp/tone/DriveTravel.h
    dsp/tone/SaturatorCurves.h
    dsp/tone/SaturatorCurves.cpp
    dsp/tone/ToneSaturationEngine.h
    dsp/tone/ToneSaturationEngine.cpp)
rwgl_simd_path_sources(avx2 dsp/tone/SaturatorCurvesAvx2.cpp)
