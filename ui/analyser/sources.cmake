target_sources(RWGlide04 PRIVATE
    ui/analyser/AnalyserGeometry.h
    ui/analyser/AnalyserGeometry.cpp
    ui/analyser/AnalyserResponse.h
    ui/analyser/AnalyserResponse.cpp
    ui/analyser/EqAnalyzer.h
    ui/analyser/EqAnalyzer.cpp
    ui/analyser/EqAnalyzerEditing.cpp
    ui/analyser/EqBandParameterIds.h
    ui/analyser/FrequencyText.h
    ui/analyser/FrequencyText.cpp
    ui/analyser/InputFilterControls.h
    ui/analyser/InputFilterControls.cpp
    ui/analyser/SpectrumState.h
    ui/analyser/SpectrumState.cpp)
