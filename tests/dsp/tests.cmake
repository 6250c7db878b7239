# One test program per engine; each file list is owned by that engine's tests.

rwgl_add_test(rwgl_tone_saturation_tests
    dsp/tone/ToneSaturationEngineTest.cpp)
rwgl_add_test(InputFilterTest dsp/filter/InputFilterTest.cpp)
rwgl_add_test(GateEngineTest dsp/gate/GateEngineTest.cpp)
rwgl_add_test(LinearRampTest dsp/primitives/LinearRampTest.cpp dsp/primitives/ToleranceComparisonTest.cpp)
rwgl_add_test(GuardedDelayLineTest dsp/primitives/GuardedDelayLineTest.cpp)
rwgl_add_test(SampleGuardsTest dsp/primitives/SampleGuardsTest.cpp)
rwgl_add_test(CompressorEngineTest
    dsp/compressor/CompressorGainComputersTest.cpp
    dsp/compressor/CompressorColourStagesTest.cpp
    dsp/compressor/CompressorRampTest.cpp
    dsp/compressor/FetConductionPowerTest.cpp
    dsp/compressor/CompressorEngineTest.cpp)
rwgl_add_test(EqSectionBuildersTest dsp/eq/EqSectionBuildersTest.cpp)
rwgl_add_test(EqResponseTest dsp/eq/EqResponseTest.cpp)
rwgl_add_test(EqEngineTest dsp/eq/EqEngineTest.cpp)
rwgl_add_test(HalfBandOversamplerTest dsp/primitives/HalfBandOversamplerTest.cpp)
rwgl_add_test(VectorMathsTest dsp/primitives/VectorMathsTest.cpp dsp/primitives/SimdLanesTest.cpp)
