target_sources(RWGlide04 PRIVATE
    ui/panel/Canvas.h
    ui/panel/Canvas.cpp
    ui/panel/CanvasInteraction.cpp
    ui/panel/CanvasPresetRow.cpp
    ui/panel/CanvasTimer.cpp
    ui/panel/EqWorkspace.h
    ui/panel/EqWorkspace.cpp
    ui/panel/MeterBallistics.h
    ui/panel/MeterBallistics.cpp
    ui/panel/ModeChanges.h
    ui/panel/ModeChanges.cpp
    ui/panel/ParameterBindings.h
    ui/panel/ParameterBindings.cpp
    ui/panel/WheelStep.h
    ui/panel/WheelStep.cpp)
