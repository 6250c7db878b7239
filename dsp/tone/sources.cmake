target_sources(RWGlide04 PRIVATE
    dsp/tone/DriveTravel.h
    dsp/tone/ToneSaturationEngine.h
    dsp/tone/ToneSaturationEngine.cpp)
