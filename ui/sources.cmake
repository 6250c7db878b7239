target_sources(RWGlide04 PRIVATE
    ui/EditorFactory.cpp)
