# The editor: one list per folder.
include(${CMAKE_CURRENT_LIST_DIR}/look/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/editing/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/widgets/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/analyser/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/presets/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/panel/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/editor/sources.cmake)
