# TONEGARTH_SANITIZE builds everything, the JUCE libraries included, under a
# sanitizer: "address" (AddressSanitizer with UndefinedBehaviorSanitizer and
# its leak check) or "thread" (ThreadSanitizer). Mixing instrumented and
# uninstrumented code hides reports (TSan misses the framework's
# synchronisation, ASan its buffers), so the flags are set for the whole
# tree before any target exists. Frame pointers and line tables make the
# reports' stacks readable; UBSan stops the program at its first report so
# the test that hit it fails.

set(TONEGARTH_SANITIZE "" CACHE STRING "Sanitizer to build with: address (ASan and UBSan), thread (TSan) or empty")
set_property(CACHE TONEGARTH_SANITIZE PROPERTY STRINGS "" address thread)

if(TONEGARTH_SANITIZE STREQUAL "address")
    set(TONEGARTH_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(TONEGARTH_SANITIZE STREQUAL "thread")
    set(TONEGARTH_SANITIZER_FLAGS -fsanitize=thread)
elseif(NOT TONEGARTH_SANITIZE STREQUAL "")
    message(FATAL_ERROR "TONEGARTH_SANITIZE must be address, thread or empty, not '${TONEGARTH_SANITIZE}'")
endif()

if(TONEGARTH_SANITIZER_FLAGS)
    add_compile_options(${TONEGARTH_SANITIZER_FLAGS} -fno-omit-frame-pointer -g)
    add_link_options(${TONEGARTH_SANITIZER_FLAGS})
endif()
