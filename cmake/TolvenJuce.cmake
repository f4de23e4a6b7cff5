# JUCE is compiled once into a static library that the plug-in and every test
# executable link. A second copy with VST3 hosting enabled serves the test host
# that loads the built bundle.

find_package(JUCE CONFIG REQUIRED)

set(TOLVEN_JUCE_MODULES
    juce::juce_core
    juce::juce_events
    juce::juce_data_structures
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_gui_extra
    juce::juce_audio_basics
    juce::juce_audio_formats
    juce::juce_audio_processors)

set(TOLVEN_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

find_package(PkgConfig REQUIRED)
pkg_check_modules(TOLVEN_CURL REQUIRED IMPORTED_TARGET libcurl)

# tolven_add_juce_library(<name> [<extra definitions>...])
function(tolven_add_juce_library name)
    add_library(${name} STATIC)
    target_link_libraries(${name}
        PRIVATE
            ${TOLVEN_JUCE_MODULES}
            juce::pkgconfig_JUCE_IMG_LINUX_DEPS
        PUBLIC
            juce::juce_recommended_config_flags
            PkgConfig::TOLVEN_CURL)
    target_compile_definitions(${name} PUBLIC ${TOLVEN_JUCE_DEFINITIONS} ${ARGN})
    set_target_properties(${name} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    target_compile_options(${name} PRIVATE -w)
    # Re-export what the modules give the library, so that users see the same
    # module headers and configuration as the compiled copy.
    target_compile_definitions(${name} INTERFACE
        $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    target_include_directories(${name} INTERFACE
        $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
endfunction()

tolven_add_juce_library(tolven_juce)

if(TOLVEN_BUILD_TESTS AND TOLVEN_SANITIZER STREQUAL "")
    tolven_add_juce_library(tolven_juce_host JUCE_PLUGINHOST_VST3=1)
endif()
