target_sources(RWGlide04 PRIVATE
    ui/EditorFactory.cpp
    ui/UiFonts.h
    ui/UiFonts.cpp
    ui/UiImageResources.h
    ui/UiImageResources.cpp
    ui/UiPalette.h)
