target_sources(RWGlide04 PRIVATE
    ui/look/ComboBoxGeometry.h
    ui/look/PanelDrawing.h
    ui/look/PanelDrawing.cpp
    ui/look/KnobOutline.h
    ui/look/LayoutRectangles.h
    ui/look/PackedImage.h
    ui/look/PackedImage.cpp
    ui/look/PanelLayout.h
    ui/look/UiFonts.h
    ui/look/UiFonts.cpp
    ui/look/UiImageResources.h
    ui/look/UiImageResources.cpp
    ui/look/UiPalette.h
    ui/look/VintageLookAndFeel.h
    ui/look/VintageLookAndFeel.cpp)
