# The engines: one list per folder.
include(${CMAKE_CURRENT_LIST_DIR}/primitives/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/filter/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/gate/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/eq/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/compressor/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/tone/sources.cmake)
