# Compiles the JUCE modules once into two static libraries: the audio one
# (core, events, data structures, audio basics and devices) that the engine
# links, and the GUI one (graphics, GUI basics, audio utilities) on top of it
# for the user interface. JUCE's module targets carry their sources as usage
# requirements, so linking them directly into every target would compile the
# whole framework each time.

set(TONEGARTH_JUCE_DEFINITIONS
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
    JUCE_MODAL_LOOPS_PERMITTED=1)

# A static library of the given JUCE modules whose module headers, settings
# and JUCE_MODULE_AVAILABLE_* flags pass to everyone who links it.
function(tonegarth_add_juce_library name)
    add_library(${name} STATIC)
    target_link_libraries(${name} PRIVATE ${ARGN} PUBLIC juce::juce_recommended_config_flags)
    target_compile_definitions(${name}
        PUBLIC ${TONEGARTH_JUCE_DEFINITIONS}
        INTERFACE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    target_include_directories(${name} SYSTEM
        INTERFACE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

tonegarth_add_juce_library(tonegarth_juce_audio
    juce::juce_core
    juce::juce_events
    juce::juce_data_structures
    juce::juce_audio_basics
    juce::juce_audio_devices)

# The GUI library lives in a folder of its own, where the audio modules'
# sources can be marked as not to be compiled without touching this one.
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/juce-gui ${CMAKE_BINARY_DIR}/juce-gui)
