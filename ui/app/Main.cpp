/*
 * Makes TonegarthApplication the program's JUCE application and entry point.
 */
#include "TonegarthApplication.h"

START_JUCE_APPLICATION (tonegarth::TonegarthApplication)
