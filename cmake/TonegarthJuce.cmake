# Compiles the JUCE modules once into a static library that the engine, the
# user interface, the program, the tests and the benchmarks all link. JUCE's
# module targets carry their sources as usage requirements, so linking them
# directly into every target would compile the whole framework each time.

find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)

add_library(tonegarth_juce STATIC)

target_link_libraries(tonegarth_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_audio_basics
        juce::juce_audio_devices
        juce::juce_audio_utils
    PUBLIC
        juce::juce_recommended_config_flags
        # Debian's JUCE decodes images and compresses with the system libraries.
        PNG::PNG
        JPEG::JPEG
        ZLIB::ZLIB)

target_compile_definitions(tonegarth_juce
    PUBLIC
        JUCE_STANDALONE_APPLICATION=1
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_USE_MP3AUDIOFORMAT=0
        JUCE_JACK=1
        JUCE_ALSA=1
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_MODAL_LOOPS_PERMITTED=1
    INTERFACE
        $<TARGET_PROPERTY:tonegarth_juce,COMPILE_DEFINITIONS>)

# Module headers and JUCE_MODULE_AVAILABLE_* flags for everyone who links us.
target_include_directories(tonegarth_juce SYSTEM
    INTERFACE $<TARGET_PROPERTY:tonegarth_juce,INCLUDE_DIRECTORIES>)

set_target_properties(tonegarth_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)
