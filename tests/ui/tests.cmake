rwgl_add_test(rwgl_ui_resource_tests
    ui/UiImageResourcesTest.cpp
    ui/UiFontsTest.cpp)

# Runs the artwork generator again and compares its output with what the build embedded.
rwgl_add_test(rwgl_artwork_tests
    ui/ArtworkGeneratorTest.cpp)
add_dependencies(rwgl_artwork_tests rwgl_artwork)
target_compile_definitions(rwgl_artwork_tests PRIVATE
    RWGL_ARTWORK_TOOL="$<TARGET_FILE:rwgl_artwork>"
    RWGL_CABIN_REGULAR="${RWGL_CABIN_REGULAR}"
    RWGL_CABIN_BOLD="${RWGL_CABIN_BOLD}"
    RWGL_CABIN_LICENCE="${RWGL_CABIN_LICENCE}"
    RWGL_RESOURCE_DIR="${RWGL_RESOURCE_DIR}")
