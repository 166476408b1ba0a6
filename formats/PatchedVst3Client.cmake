# The framework's VST3 client, mended by a small patch of our own: it trusted the size in a
# state's private-data trailer and the host's block length, and a damaged state or a host
# that sends more samples than it announced made it read or write past its buffers (see the
# patch's head). The framework stays the system's: its plug-in client module is copied into
# the build folder, patched there, and the VST3 wrapper target compiles that copy.

set(KORVANE_VST3_CLIENT_PATCH "${CMAKE_CURRENT_LIST_DIR}/vst3-client-bounded-state-and-blocks.patch")
set(KORVANE_PATCHED_MODULES_DIR "${CMAKE_BINARY_DIR}/patched-juce-modules")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${KORVANE_VST3_CLIENT_PATCH}")

# Git for Windows carries patch beside its own tools.
find_package(Git QUIET)
set(korvane_patch_hints)
if(GIT_EXECUTABLE)
    get_filename_component(korvane_git_dir "${GIT_EXECUTABLE}" DIRECTORY)
    list(APPEND korvane_patch_hints "${korvane_git_dir}/../usr/bin")
endif()
find_program(KORVANE_PATCH_PROGRAM patch HINTS ${korvane_patch_hints})
if(NOT KORVANE_PATCH_PROGRAM)
    message(FATAL_ERROR "The 'patch' program is needed to mend the framework's VST3 client; install it (Debian: patch)")
endif()

# Copied and patched again only when the patch or the framework's client changed, so a
# fresh configure does not rebuild the wrapper.
file(SHA256 "${KORVANE_VST3_CLIENT_PATCH}" korvane_patch_hash)
file(SHA256 "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp" korvane_client_hash)
set(korvane_patch_stamp "${KORVANE_PATCHED_MODULES_DIR}/juce_audio_plugin_client.patched")
set(korvane_patch_key "${JUCE_MODULES_DIR} ${korvane_client_hash} ${korvane_patch_hash}")
set(korvane_stamped_key "")
if(EXISTS "${korvane_patch_stamp}")
    file(READ "${korvane_patch_stamp}" korvane_stamped_key)
endif()

if(NOT korvane_stamped_key STREQUAL korvane_patch_key)
    file(REMOVE_RECURSE "${KORVANE_PATCHED_MODULES_DIR}")
    file(COPY "${JUCE_MODULES_DIR}/juce_audio_plugin_client" DESTINATION "${KORVANE_PATCHED_MODULES_DIR}"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
         DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                               WORLD_READ WORLD_EXECUTE)
    execute_process(
        COMMAND "${KORVANE_PATCH_PROGRAM}" -p1 --batch --forward --no-backup-if-mismatch
                -i "${KORVANE_VST3_CLIENT_PATCH}"
        WORKING_DIRECTORY "${KORVANE_PATCHED_MODULES_DIR}"
        RESULT_VARIABLE korvane_patch_result
        OUTPUT_VARIABLE korvane_patch_output
        ERROR_VARIABLE korvane_patch_output)
    if(NOT korvane_patch_result EQUAL 0)
        file(REMOVE_RECURSE "${KORVANE_PATCHED_MODULES_DIR}")
        message(FATAL_ERROR "${KORVANE_VST3_CLIENT_PATCH} does not apply to the framework's VST3 client in "
                            "${JUCE_MODULES_DIR}:\n${korvane_patch_output}")
    endif()
    file(WRITE "${korvane_patch_stamp}" "${korvane_patch_key}")
endif()

# The wrapper target's sources point at the copy; its relative includes then stay inside it.
get_target_property(korvane_client_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
# A plain replacement, not a regular expression: the framework's path may hold brackets.
string(REPLACE "${JUCE_MODULES_DIR}/juce_audio_plugin_client/" "${KORVANE_PATCHED_MODULES_DIR}/juce_audio_plugin_client/"
       korvane_patched_client_sources "${korvane_client_sources}")
if(korvane_patched_client_sources STREQUAL korvane_client_sources)
    message(FATAL_ERROR "The framework's VST3 wrapper target has no sources in ${JUCE_MODULES_DIR}; "
                        "the patched client could not be put in its place")
endif()
set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES ${korvane_patched_client_sources})
