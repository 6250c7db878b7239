# Debian's JUCE 7.0.5 stays the dependency. The few fixes the plug-in needs in it are patch
# files in third_party/juce-patches; at configure time each JUCE module a patch touches is
# copied into the build tree, the patches are applied to the copies, and the JUCE targets are
# pointed at the copies. Include this after find_package(JUCE) and before the first target.
#
# RWGL_JUCE_MODULES_DIR is the original module tree, RWGL_JUCE_PATCHED_MODULES_DIR the folder
# holding the patched copies.

set(RWGL_JUCE_MODULES_DIR "${JUCE_MODULES_DIR}")
set(RWGL_JUCE_PATCHED_MODULES_DIR "${CMAKE_BINARY_DIR}/juce-patched/modules")

# Applied in this order; each file's header says why it exists.
set(rwgl_juce_patch_dir "${CMAKE_CURRENT_LIST_DIR}/../third_party/juce-patches")
set(rwgl_juce_patches
    "${rwgl_juce_patch_dir}/0001-vst3-input-mapping-by-reference.patch"
    "${rwgl_juce_patch_dir}/0002-parameter-listeners-without-audio-thread-locks.patch"
    "${rwgl_juce_patch_dir}/0003-vst3-state-private-data-checked.patch"
    "${rwgl_juce_patch_dir}/0004-vst3-run-loop-registration-per-view.patch"
    "${rwgl_juce_patch_dir}/0005-vst3-oversized-blocks-in-slices.patch"
    "${rwgl_juce_patch_dir}/0006-vst3-non-finite-host-values-ignored.patch"
    "${rwgl_juce_patch_dir}/0007-focus-taken-before-the-window-hears-of-it-stays.patch"
    "${rwgl_juce_patch_dir}/0008-x11-own-connection-errors-stay-in-the-plug-in.patch"
    "${rwgl_juce_patch_dir}/0009-x11-no-requests-on-windows-that-are-gone.patch"
    "${rwgl_juce_patch_dir}/0010-x11-shared-memory-segments-freed-with-the-process.patch"
    "${rwgl_juce_patch_dir}/0011-vst3-editor-view-keeps-its-processor.patch"
    "${rwgl_juce_patch_dir}/0012-vst3-host-sizes-and-scales-bounded.patch"
    "${rwgl_juce_patch_dir}/0013-vst3-run-loop-handler-per-descriptor.patch"
    "${rwgl_juce_patch_dir}/0014-vst3-size-reported-as-the-host-confirmed.patch"
    "${rwgl_juce_patch_dir}/0015-vst3-unknown-indices-and-null-arguments-refused.patch"
    "${rwgl_juce_patch_dir}/0016-vst3-state-streams-bounded-and-written-wholly.patch"
    "${rwgl_juce_patch_dir}/0017-vst3-parameter-conversions-within-range.patch"
    "${rwgl_juce_patch_dir}/0018-unused-keys-passed-to-the-host-window.patch"
    "${rwgl_juce_patch_dir}/0019-vst3-component-restarts-outside-host-calls.patch"
    "${rwgl_juce_patch_dir}/0020-vst3-calls-of-another-sample-size-refused.patch"
    "${rwgl_juce_patch_dir}/0021-typefaces-from-memory-without-the-system-font-scan.patch"
    "${rwgl_juce_patch_dir}/0022-dark-mode-asked-when-first-wanted.patch"
    "${rwgl_juce_patch_dir}/0023-vst3-host-program-loads-reported-as-value-changes.patch"
    "${rwgl_juce_patch_dir}/0024-x11-window-image-kept-for-the-next-window.patch")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${rwgl_juce_patches})

find_program(RWGL_PATCH_PROGRAM patch REQUIRED)

# rwgl_patch_juce_modules(<folder> <modules out-var> <patch>...): copies every module the patches
# touch (the first path component after "+++ b/") into <folder> and applies the patches there.
# The copies are only redone when the list of patches or a patch changes, so a re-configure
# does not touch their time stamps and rebuild JUCE.
function(rwgl_patch_juce_modules folder modules_var)
    set(modules)
    set(digest "${RWGL_JUCE_MODULES_DIR}")
    foreach(patch_file IN LISTS ARGN)
        file(STRINGS "${patch_file}" targets REGEX "^\\+\\+\\+ b/")
        foreach(line IN LISTS targets)
            string(REGEX REPLACE "^\\+\\+\\+ b/([^/]+)/.*" "\\1" module "${line}")
            list(APPEND modules "${module}")
        endforeach()
        file(SHA256 "${patch_file}" patch_digest)
        string(APPEND digest ";${patch_file}=${patch_digest}")
    endforeach()
    list(REMOVE_DUPLICATES modules)
    set(${modules_var} ${modules} PARENT_SCOPE)

    set(stamp "${folder}.stamp")
    set(old_digest "")
    if(EXISTS "${stamp}")
        file(READ "${stamp}" old_digest)
    endif()
    if(old_digest STREQUAL digest)
        return()
    endif()

    file(REMOVE_RECURSE "${folder}")
    file(MAKE_DIRECTORY "${folder}")
    foreach(module IN LISTS modules)
        file(COPY "${RWGL_JUCE_MODULES_DIR}/${module}" DESTINATION "${folder}")
    endforeach()
    foreach(patch_file IN LISTS ARGN)
        get_filename_component(patch_name "${patch_file}" NAME)
        execute_process(
            COMMAND "${RWGL_PATCH_PROGRAM}" -p1 --forward --batch --no-backup-if-mismatch -i "${patch_file}"
            WORKING_DIRECTORY "${folder}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            file(REMOVE_RECURSE "${folder}")
            message(FATAL_ERROR "JUCE patch ${patch_name} does not apply to ${RWGL_JUCE_MODULES_DIR}:\n${output}")
        endif()
        message(STATUS "Applied JUCE patch ${patch_name} in ${folder}")
    endforeach()
    file(WRITE "${stamp}" "${digest}")
endfunction()

rwgl_patch_juce_modules("${RWGL_JUCE_PATCHED_MODULES_DIR}" rwgl_patched_modules ${rwgl_juce_patches})

# The same without the wrapper's allocation fix, for a test binary that shows the counter sees
# it; everything else must match the product library, whose JUCE classes the patches change.
set(RWGL_JUCE_WITHOUT_WRAPPER_FIX_DIR "${CMAKE_BINARY_DIR}/juce-patched/without-wrapper-fix")
set(rwgl_other_patches ${rwgl_juce_patches})
list(FILTER rwgl_other_patches EXCLUDE REGEX "/0001-[^/]*$")
rwgl_patch_juce_modules("${RWGL_JUCE_WITHOUT_WRAPPER_FIX_DIR}" rwgl_unused ${rwgl_other_patches})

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
