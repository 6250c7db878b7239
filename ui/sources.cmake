target_sources(RWGlide04 PRIVATE
    ui/EditorFactory.cpp
    ui/EditorScaling.h
    ui/KnobValueText.h
    ui/KnobValueText.cpp
    ui/PanelLayout.h
    ui/RendererChoice.h
    ui/UiFonts.h
    ui/UiFonts.cpp
    ui/UiImageResources.h
    ui/UiImageResources.cpp
    ui/UiPalette.h)
