rwgl_add_test(rwgl_ui_resource_tests
    ui/look/UiImageResourcesTest.cpp
    ui/look/UiFontsTest.cpp)

rwgl_add_test(rwgl_ui_layout_tests
    support/ParameterStateHolder.h
    ui/look/PanelLayoutTest.cpp
    ui/editor/EditorScalingTest.cpp
    ui/widgets/KnobValueTextTest.cpp)

rwgl_add_test(rwgl_ui_panel_model_tests
    support/ParameterStateHolder.h
    support/SyntheticMouse.h
    ui/panel/MeterBallisticsTest.cpp
    ui/widgets/BubbleTextAndPlacementTest.cpp
    ui/panel/WheelStepTest.cpp
    ui/presets/PresetMenuModelTest.cpp
    ui/presets/PresetMenuLayoutTest.cpp
    ui/presets/PresetFileMemoryTest.cpp)

# Runs the artwork generator again and compares its output with what the build embedded.
rwgl_add_test(rwgl_artwork_tests
    ui/look/ArtworkGeneratorTest.cpp)
add_dependencies(rwgl_artwork_tests rwgl_artwork)
target_compile_definitions(rwgl_artwork_tests PRIVATE
    RWGL_ARTWORK_TOOL="$<TARGET_FILE:rwgl_artwork>"
    RWGL_CABIN_REGULAR="${RWGL_CABIN_REGULAR}"
    RWGL_CABIN_BOLD="${RWGL_CABIN_BOLD}"
    RWGL_CABIN_LICENCE="${RWGL_CABIN_LICENCE}"
    RWGL_RESOURCE_DIR="${RWGL_RESOURCE_DIR}")

# Opens the editor on a display (the test command runs under xvfb-run).
rwgl_add_display_test(rwgl_editor_tests
    support/DisplaySkip.h
    support/PngFile.h
    ui/editor/EditorTestRig.h
    ui/editor/EditorTestRig.cpp
    ui/editor/EditorShellTest.cpp
    ui/panel/MainPanelTest.cpp
    ui/panel/EqWorkspaceTest.cpp
    ui/editor/EditorScreenshotTest.cpp
    ui/editor/EditorWindowImageTest.cpp)
# The renders the screenshot test writes, for looking at.
target_compile_definitions(rwgl_editor_tests PRIVATE RWGL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/editor-screenshots")

# The widgets, their look-and-feel and their pure geometry; the window test needs a display.
rwgl_add_display_test(rwgl_widget_tests
    support/DisplaySkip.h
    support/PngFile.h
    support/SyntheticMouse.h
    ui/widgets/FilmstripKnobTest.cpp
    ui/widgets/WidgetGeometryTest.cpp
    ui/widgets/WidgetPixelTest.cpp
    ui/widgets/WidgetStateTest.cpp
    ui/widgets/WidgetWindowTest.cpp
    ui/look/DialogLookTest.cpp)
# The editor's dialogs rendered at 100 and 200 %, for looking at.
target_compile_definitions(rwgl_widget_tests PRIVATE RWGL_DIALOG_RENDER_DIR="${CMAKE_BINARY_DIR}/dialogs")

# The widget gallery and the analyser screens, for looking at: a program, not a test.
add_subdirectory(${PROJECT_SOURCE_DIR}/tools/render ${CMAKE_BINARY_DIR}/tools/render)

# The editor's CPU and memory cost in a bare VST3 host, for measuring: a program, not a test.
add_subdirectory(${PROJECT_SOURCE_DIR}/tools/editor-cpu ${CMAKE_BINARY_DIR}/tools/editor-cpu)

# The analyser's arithmetic: spectrum, plot geometry, response curves, frequency texts.
rwgl_add_test(rwgl_analyser_tests
    support/CommaLocale.h
    ui/analyser/AnalyserGeometryTest.cpp
    ui/analyser/AnalyserResponseTest.cpp
    ui/analyser/FrequencyTextTest.cpp
    ui/analyser/SpectrumStateTest.cpp)

# The editor's parameter edits: undo steps, host gestures and runs of steps.
rwgl_add_test(rwgl_editing_tests
    support/ParameterStateHolder.h
    ui/analyser/ParameterEventLog.h
    ui/editing/ParameterEditTest.cpp)

# The analyser view's parts on their own: the parameter binding, the handle editing without
# painting and the plot painting without a view or a processor.
rwgl_add_test(rwgl_analyser_parts_tests
    support/ParameterStateHolder.h
    ui/analyser/ParameterEventLog.h
    ui/analyser/AnalyserParameterBindingTest.cpp
    ui/analyser/AnalyserHandleEditorTest.cpp
    ui/analyser/AnalyserPlotPainterTest.cpp)

# The analyser view and the input filter strip, on a display.
rwgl_add_display_test(rwgl_analyser_view_tests
    support/DisplaySkip.h
    support/PngFile.h
    ui/analyser/AnalyserViewFixture.h
    ui/analyser/EqAnalyzerTestAccess.h
    ui/analyser/AnalyserViewEditingTest.cpp
    ui/analyser/AnalyserViewTest.cpp
    ui/analyser/InputFilterControlsTest.cpp)
target_link_libraries(rwgl_analyser_view_tests PRIVATE Xtst) # real key events for the embedded window
target_compile_definitions(rwgl_analyser_view_tests PRIVATE RWGL_SCREEN_DIR="${CMAKE_BINARY_DIR}/screens")

# The preset browser with its dialogs, on a display, with HOME in a temporary folder.
rwgl_add_display_test(rwgl_preset_browser_tests
    support/PendingMessages.h
    support/TemporaryHome.h
    support/TemporaryHome.cpp
    ui/presets/PresetBrowserTest.cpp)

# The main panel's behaviour: its parts (controls, meters, hover help) on their own, then mode
# changes, timer, wheel, bubble and help and the workspace in an open editor, on a display.
rwgl_add_display_test(rwgl_panel_tests
    support/DisplaySkip.h
    support/PngFile.h
    support/PendingMessages.h
    support/TemporaryHome.h
    support/TemporaryHome.cpp
    ui/editor/EditorTestRig.h
    ui/editor/EditorTestRig.cpp
    support/SyntheticMouse.h
    ui/panel/CanvasTestAccess.h
    ui/panel/HoverHelpTest.cpp
    ui/panel/ModeChangesTest.cpp
    ui/panel/PanelControlsTest.cpp
    ui/panel/PanelMetersTest.cpp
    ui/panel/PanelTimerTest.cpp
    ui/panel/PanelInteractionTest.cpp
    ui/panel/PanelPresetRowTest.cpp
    ui/panel/PanelReachTest.cpp
    ui/panel/PanelScreenshotTest.cpp
    ui/panel/HeaderStripTest.cpp
    ui/widgets/DialogWindowTest.cpp)
target_compile_definitions(rwgl_panel_tests PRIVATE RWGL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/editor-screenshots")
