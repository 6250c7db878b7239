target_sources(RWGlide04 PRIVATE
    ui/editor/EditorFactory.cpp
    ui/editor/EditorScaling.h
    ui/editor/PluginEditor.h
    ui/editor/PluginEditor.cpp
    ui/editor/RendererChoice.h
    ui/editor/ScaleKeeping.h)
