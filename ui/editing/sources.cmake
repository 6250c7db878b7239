target_sources(RWGlide04 PRIVATE
    ui/editing/ParameterEdit.h
    ui/editing/ParameterEdit.cpp)
