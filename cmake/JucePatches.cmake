# Debian's JUCE 7.0.5 stays the dependency. The few fixes the plug-in needs in it are patch
# files in third_party/juce-patches; at configure time each JUCE module a patch touches is
# copied into the build tree, the patches are applied to the copies, and the JUCE targets are
# pointed at the copies. Include this after find_package(JUCE) and before the first target.
#
# RWGL_JUCE_MODULES_DIR is the original module tree and RWGL_JUCE_PATCHED_MODULES_DIR the
# folder holding the patched copies, for targets that must build against the original.

set(RWGL_JUCE_MODULES_DIR "${JUCE_MODULES_DIR}")
set(RWGL_JUCE_PATCHED_MODULES_DIR "${CMAKE_BINARY_DIR}/juce-patched/modules")

# Applied in this order; each file's header says why it exists.
set(rwgl_juce_patches
    "${CMAKE_CURRENT_LIST_DIR}/../third_party/juce-patches/0001-vst3-input-mapping-by-reference.patch")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${rwgl_juce_patches})

find_program(RWGL_PATCH_PROGRAM patch REQUIRED)

# The modules the patches touch: the first path component after "+++ b/".
set(rwgl_patched_modules)
set(rwgl_patch_digest "${RWGL_JUCE_MODULES_DIR}")
foreach(patch_file IN LISTS rwgl_juce_patches)
    file(STRINGS "${patch_file}" targets REGEX "^\\+\\+\\+ b/")
    foreach(line IN LISTS targets)
        string(REGEX REPLACE "^\\+\\+\\+ b/([^/]+)/.*" "\\1" module "${line}")
        list(APPEND rwgl_patched_modules "${module}")
    endforeach()
    file(SHA256 "${patch_file}" digest)
    string(APPEND rwgl_patch_digest ";${patch_file}=${digest}")
endforeach()
list(REMOVE_DUPLICATES rwgl_patched_modules)

# Copy and patch again only when a patch changed, so a re-configure does not touch the copies'
# time stamps and rebuild JUCE.
set(rwgl_patch_stamp "${RWGL_JUCE_PATCHED_MODULES_DIR}/../patches.stamp")
set(rwgl_old_digest "")
if(EXISTS "${rwgl_patch_stamp}")
    file(READ "${rwgl_patch_stamp}" rwgl_old_digest)
endif()

if(NOT rwgl_old_digest STREQUAL rwgl_patch_digest)
    file(REMOVE_RECURSE "${RWGL_JUCE_PATCHED_MODULES_DIR}")
    file(MAKE_DIRECTORY "${RWGL_JUCE_PATCHED_MODULES_DIR}")
    foreach(module IN LISTS rwgl_patched_modules)
        file(COPY "${RWGL_JUCE_MODULES_DIR}/${module}" DESTINATION "${RWGL_JUCE_PATCHED_MODULES_DIR}")
    endforeach()
    foreach(patch_file IN LISTS rwgl_juce_patches)
        get_filename_component(patch_name "${patch_file}" NAME)
        execute_process(
            COMMAND "${RWGL_PATCH_PROGRAM}" -p1 --forward --batch --no-backup-if-mismatch -i "${patch_file}"
            WORKING_DIRECTORY "${RWGL_JUCE_PATCHED_MODULES_DIR}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            file(REMOVE_RECURSE "${RWGL_JUCE_PATCHED_MODULES_DIR}")
            message(FATAL_ERROR "JUCE patch ${patch_name} does not apply to ${RWGL_JUCE_MODULES_DIR}:\n${output}")
        endif()
        message(STATUS "Applied JUCE patch ${patch_name}")
    endforeach()
    file(WRITE "${rwgl_patch_stamp}" "${rwgl_patch_digest}")
endif()

# Every JUCE target that names files of a patched module now names the copy instead.
get_property(rwgl_juce_targets GLOBAL PROPERTY _juce_module_names)
list(APPEND rwgl_juce_targets juce_vst3_headers juce_lilv_headers juce_ara_headers juce_audio_plugin_client_utils)
foreach(kind IN ITEMS VST3 VST AU AUv3 AAX Standalone Unity LV2)
    list(APPEND rwgl_juce_targets juce_audio_plugin_client_${kind})
endforeach()

foreach(target IN LISTS rwgl_juce_targets)
    if(NOT TARGET ${target})
        continue()
    endif()
    foreach(property IN ITEMS INTERFACE_SOURCES INTERFACE_INCLUDE_DIRECTORIES INTERFACE_JUCE_MODULE_SOURCES INTERFACE_JUCE_MODULE_HEADERS)
        get_target_property(value ${target} ${property})
        if(NOT value)
            continue()
        endif()
        foreach(module IN LISTS rwgl_patched_modules)
            string(REPLACE "${RWGL_JUCE_MODULES_DIR}/${module}/" "${RWGL_JUCE_PATCHED_MODULES_DIR}/${module}/" value "${value}")
        endforeach()
        set_target_properties(${target} PROPERTIES ${property} "${value}")
    endforeach()
endforeach()

# Module headers are included as <module/file.h> from the one module folder, so the copies' folder
# must come first on every include path; all targets below this directory get it.
include_directories(BEFORE "${RWGL_JUCE_PATCHED_MODULES_DIR}")
