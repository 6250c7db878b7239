target_sources(RWGlide04 PRIVATE
    dsp/InputFilter.h
    dsp/InputFilter.cpp
    dsp/InputFilterCoefficients.h
    dsp/InputFilterCoefficients.cpp
    dsp/PassFilterDesign.h
    dsp/GateEngine.h
    dsp/GateEngine.cpp
    dsp/LinearRamp.h
    dsp/SidechainBiquad.h
    dsp/EqEngine.h
    dsp/EqEngine.cpp
    dsp/CompressorEngine.h
    dsp/CompressorEngine.cpp
    dsp/ToneSaturationEngine.h
    dsp/ToneSaturationEngine.cpp)
