target_sources(RWGlide04 PRIVATE
    dsp/gate/GateEngine.h
    dsp/gate/GateEngine.cpp)
