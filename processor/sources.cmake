target_sources(RWGlide04 PRIVATE
    processor/FactoryPresets.h
    processor/FactoryPresets.cpp
    processor/FactoryPresetValues.h
    processor/FactoryPresetValues.cpp
    processor/AnalyserFrame.h
    processor/EditorHandoff.cpp
    processor/ParameterChange.h
    processor/ParameterIds.h
    processor/ParameterLayout.h
    processor/ParameterLayout.cpp
    processor/ParameterReaders.h
    processor/ParameterReaders.cpp
    processor/PluginProcessor.h
    processor/PluginProcessor.cpp
    processor/ProcessingRoad.cpp
    processor/UndoOperations.cpp)
