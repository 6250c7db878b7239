target_sources(RWGlide04 PRIVATE
    dsp/primitives/PassFilterDesign.h
    dsp/primitives/LinearRamp.h
    dsp/primitives/SmoothedValueHelpers.h
    dsp/primitives/ToleranceComparison.h
    dsp/primitives/SampleGuards.h
    dsp/primitives/GuardedDelayLine.h
    dsp/primitives/SimdLanes.h
    dsp/primitives/VectorMaths.h
    dsp/primitives/HalfBandKernel.h
    dsp/primitives/HalfBandOversampler.h
    dsp/primitives/HalfBandOversampler.cpp)
