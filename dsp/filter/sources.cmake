target_sources(RWGlide04 PRIVATE
    dsp/filter/InputFilter.h
    dsp/filter/InputFilter.cpp
    dsp/filter/InputFilterCoefficients.h
    dsp/filter/InputFilterCoefficients.cpp)
