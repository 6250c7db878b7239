# One test program per engine; each file list is owned by that engine's tests.

rwgl_add_test(rwgl_tone_saturation_tests
    dsp/ToneSaturationEngineTest.cpp)
rwgl_add_test(InputFilterTest dsp/InputFilterTest.cpp)
rwgl_add_test(GateEngineTest dsp/GateEngineTest.cpp)
rwgl_add_test(LinearRampTest dsp/LinearRampTest.cpp dsp/ToleranceComparisonTest.cpp)
rwgl_add_test(GuardedDelayLineTest dsp/GuardedDelayLineTest.cpp)
rwgl_add_test(CompressorEngineTest
    dsp/CompressorGainComputersTest.cpp
    dsp/CompressorColourStagesTest.cpp
    dsp/CompressorRampTest.cpp
    dsp/CompressorEngineTest.cpp)
rwgl_add_test(EqSectionBuildersTest dsp/EqSectionBuildersTest.cpp)
rwgl_add_test(EqResponseTest dsp/EqResponseTest.cpp)
rwgl_add_test(EqEngineTest dsp/EqEngineTest.cpp)
rwgl_add_test(HalfBandOversamplerTest dsp/HalfBandOversamplerTest.cpp)
rwgl_add_test(VectorMathsTest dsp/VectorMathsTest.cpp dsp/SimdLanesTest.cpp)
