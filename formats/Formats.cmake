# Which plug-in formats this build makes. The VST3 module is built everywhere;
# the AAX plug-in needs the AAX SDK, which JUCE's AAX client supports only on
# Windows and macOS.
set(KORVANE_FORMATS VST3)

if(KORVANE_AAX_SDK_PATH)
    if(WIN32 OR APPLE)
        juce_set_aax_sdk_path("${KORVANE_AAX_SDK_PATH}")
        list(APPEND KORVANE_FORMATS AAX)
    else()
        message(WARNING "KORVANE_AAX_SDK_PATH is ignored: JUCE's AAX client builds only on Windows and macOS")
    endif()
endif()

# The framework's VST3 client, patched in the build folder.
include(${CMAKE_CURRENT_LIST_DIR}/PatchedVst3Client.cmake)
