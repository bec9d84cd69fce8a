# Warning flags for the project's own code (JUCE itself is compiled without them).
add_library(tonegarth_warnings INTERFACE)
target_compile_options(tonegarth_warnings INTERFACE -Wall -Wextra)
