# The processor and its processing road here; what it builds on one list per folder.
include(${CMAKE_CURRENT_LIST_DIR}/files/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/parameters/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/state/sources.cmake)
target_sources(RWGlide04 PRIVATE
    processor/AnalyserFrame.h
    processor/EditorHandoff.h
    processor/EditorHandoff.cpp
    processor/ChunkParameterReads.h
    processor/ChunkParameterReads.cpp
    processor/PluginProcessor.h
    processor/PluginProcessorFwd.h
    processor/PluginProcessor.cpp
    processor/SignalChain.h
    processor/SignalChain.cpp
    processor/StageOrderCrossfade.h
    processor/StageOrderCrossfade.cpp)
