target_sources(RWGlide04 PRIVATE
    processor/parameters/NumberText.h
    processor/parameters/NumberText.cpp
    processor/parameters/ChunkParameters.h
    processor/parameters/ParameterCatalogue.h
    processor/parameters/ParameterChange.h
    processor/parameters/ParameterIds.h
    processor/parameters/ParameterLayout.h
    processor/parameters/ParameterLayout.cpp
    processor/parameters/ParameterReaders.h
    processor/parameters/ParameterReaders.cpp)
