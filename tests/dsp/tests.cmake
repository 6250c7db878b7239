# One test program per engine; each file list is owned by that engine's tests.

rwgl_add_test(rwgl_tone_saturation_tests
    dsp/tone/ToneSaturationEngineTest.cpp)
rwgl_add_test(InputFilterTest dsp/filter/InputFilterTest.cpp)
rwgl_add_test(GateEngineTest dsp/gate/GateEngineTest.cpp)
rwgl_add_test(LinearRampTest dsp/primitives/LinearRampTest.cpp dsp/primitives/ToleranceComparisonTest.cpp)
rwgl_add_test(BiquadTest dsp/primitives/BiquadTest.cpp)
rwgl_add_test(GuardedDelayLineTest dsp/primitives/GuardedDelayLineTest.cpp)
rwgl_add_test(SampleGuardsTest dsp/primitives/SampleGuardsTest.cpp dsp/primitives/DecibelsTest.cpp)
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
rwgl_add_test(SimdPathTest dsp/primitives/SimdPathTest.cpp)

# Each wider path's objects, checked for code they could share with the baseline's.
get_property(rwgl_simd_path_objects GLOBAL PROPERTY RWGL_SIMD_PATH_OBJECT_LIBRARIES)
foreach(objects IN LISTS rwgl_simd_path_objects)
    string(REGEX REPLACE "^rwgl_simd_" "" path ${objects})
    add_test(NAME SimdPathObjects.${path}KeepsItsCodeToItself
        COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DPATH_NAMESPACE=${path}_path
            "-DOBJECTS=$<JOIN:$<TARGET_OBJECTS:${objects}>,|>"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/dsp/primitives/CheckSimdPathObjects.cmake)
endforeach()
foreach(path baseline avx avx2 avx512 sse9)
    gtest_discover_tests(SimdPathTest TEST_PREFIX "${path}Path." DISCOVERY_TIMEOUT 120
        PROPERTIES ENVIRONMENT RWGL_SIMD_PATH=${path})
endforeach()
