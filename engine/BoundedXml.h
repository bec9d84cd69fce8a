#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace tonegarth
{
/** XML from outside the program (the settings file and the device set-up
    stored in it) goes through these checks before JUCE's reader sees it.
    That reader calls itself once per level of nesting, so a deep enough
    document overflows the stack (at about 29 000 levels in a release build);
    it also reads any amount and takes bytes that are not UTF-8.

    The check walks the bytes once, without recursion, and accepts only the
    plain XML that JUCE itself writes: elements with quoted attributes, text,
    comments and CDATA sections, processing instructions (the XML
    declaration) only outside the root element, and only the five named
    entities and numeric character references. Anything else (a
    DOCTYPE, another entity, a '<' inside an attribute) is refused: JUCE
    turns unknown entities into text that it then parses as elements, so
    their nesting could not be told from the bytes. */

/** Far above any settings file the program writes (under a kilobyte). */
constexpr std::size_t maxXmlBytes = 1 << 20;

/** The program's own documents nest 4 deep. */
constexpr int maxXmlDepth = 64;

/** JUCE's reader copies the whole of an attribute value read so far at
    every entity or character reference in it (twice), so a megabyte-long
    value with references took it seconds. The program's own documents hold
    a few dozen references, and their longest value (the device set-up)
    takes under a kilobyte. */
constexpr int maxXmlReferences = 1024;
constexpr std::size_t maxXmlAttributeBytes = 1 << 16;

/** JUCE keeps every attribute name in one sorted pool, and inserting a new
    one moves all that follow: a megabyte of differently named attributes
    took it more than a second. The program's own documents hold a few
    dozen attributes. */
constexpr int maxXmlAttributes = 1024;

/** True when the bytes are at most maxXmlBytes of strict UTF-8 (isStrictUtf8Text) holding one
    document of the plain XML described above, whose elements nest at most
    maxXmlDepth deep and which holds at most maxXmlReferences references and
    maxXmlAttributes attributes, none with a value longer than
    maxXmlAttributeBytes.
    A leading UTF-8 byte order mark is allowed. */
bool isBoundedXml (const char* data, std::size_t size) noexcept;

/** JUCE's parse of the bytes if isBoundedXml() holds for them, else null. */
std::unique_ptr<juce::XmlElement> parseBoundedXml (const char* data, std::size_t size);

/** The same for text that is already a string. */
std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text);
} // namespace tonegarth
