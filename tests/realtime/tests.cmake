# Replaces operator new and wraps the locking calls, so it is a program of its own.
rwgl_add_test(rwgl_realtime_tests
    realtime/AudioThreadGuard.h
    realtime/AudioThreadGuard.cpp
    realtime/RealtimeSafetyTest.cpp)
target_include_directories(rwgl_realtime_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_options(rwgl_realtime_tests PRIVATE
    -Wl,--wrap=pthread_mutex_lock
    -Wl,--wrap=pthread_mutex_trylock
    -Wl,--wrap=pthread_rwlock_rdlock
    -Wl,--wrap=pthread_rwlock_wrlock
    -Wl,--wrap=sem_wait)

rwgl_add_test(rwgl_stress_tests
    realtime/StressTest.cpp)
target_include_directories(rwgl_stress_tests PRIVATE ${CMAKE_SOURCE_DIR})
rwgl_add_test(rwgl_chain_pin_tests realtime/ChainOutputPinTest.cpp)
# The pinned output again on each instruction-set path besides the one chosen unasked (AVX2).
foreach(path baseline avx avx512)
    gtest_discover_tests(rwgl_chain_pin_tests TEST_PREFIX "${path}Path." DISCOVERY_TIMEOUT 120
        PROPERTIES TIMEOUT 600 ENVIRONMENT RWGL_SIMD_PATH=${path})
endforeach()
rwgl_add_test(rwgl_stereo_path_tests realtime/StereoPathTest.cpp)
rwgl_add_test(rwgl_parameter_listener_tests realtime/ParameterListenerTest.cpp)
