target_sources(RWGlide04 PRIVATE
    ui/presets/PresetBrowser.h
    ui/presets/PresetBrowser.cpp
    ui/presets/PresetFileMemory.h
    ui/presets/PresetFileMemory.cpp
    ui/presets/PresetMenuLayout.h
    ui/presets/PresetMenuLayout.cpp
    ui/presets/PresetMenuModel.h
    ui/presets/PresetMenuModel.cpp
    ui/presets/PresetRowModel.h
    ui/presets/PresetRowModel.cpp)
