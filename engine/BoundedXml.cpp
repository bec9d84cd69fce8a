/*
 * Decides whether a byte buffer is XML of a limited form and size before the framework's parser
 * sees it. isBoundedXml rejects oversized or non-strict UTF-8 input, drops a leading byte order
 * mark and runs XmlScan, a single forward pass that tracks only nesting depth and counts
 * attributes and references across the whole document. parseBoundedXml repeats the mark skip on
 * its own pointer and calls juce::parseXML only after the scan passes, returning null otherwise.
 * The scan accepts one root element, ASCII names, the five named entities, numeric character
 * references, and comments or CDATA inside the root.
 */
#include "BoundedXml.h"

#include "Utf8Text.h"

#include <cstdint>
#include <cstring>

namespace tonegarth
{
namespace
{
constexpr const char* byteOrderMark = "\xef\xbb\xbf";

// Compares the first three bytes with the UTF-8 byte order mark; shorter input never has one.
bool hasByteOrderMark (const char* data, std::size_t size) noexcept
{
    return size >= 3 && std::memcmp (data, byteOrderMark, 3) == 0;
}

/** One pass over a document, keeping only the nesting depth. Every method
    returns false as soon as the text leaves the accepted form. */
class XmlScan
{
public:
    XmlScan (const char* data, std::size_t size) noexcept
        : pos (data), end (data + size)
    {
    }

    bool document() noexcept
    {
        if (! skipMisc())
            return false;

        bool opened = false;

        if (! startTag (opened))
            return false;

        // A self-closing root leaves depth 0, so the loop is skipped; after the root, anything
        // other than space, comments and processing instructions, such as a second element, leaves
        // pos short of end and fails.
        for (int depth = opened ? 1 : 0; depth > 0;)
        {
            if (at ("</"))
            {
                // End tag names are not compared with the open start tags; only the depth drops.
                if (! endTag())
                    return false;

                --depth;
            }
            else if (at ("<!--"))
            {
                if (! skipSection ("<!--", "-->"))
                    return false;
            }
            else if (at ("<![CDATA["))
            {
                if (! skipSection ("<![CDATA[", "]]>"))
                    return false;
            }
            else if (at ("<?"))
            {
                // The framework's reader never gets past text that follows a
                // processing instruction inside an element; it loops forever.
                return false;
            }
            else if (at ("<"))
            {
                // Any other '<' must begin a start tag, so a DOCTYPE or other '<!' construct fails
                // here, '!' not being a name character.
                if (! startTag (opened))
                    return false;

                // The root counts as depth 1 and is not checked; the first element opened deeper
                // than maxXmlDepth fails.
                if (opened && ++depth > maxXmlDepth)
                    return false;
            }
            else if (at ("&"))
            {
                if (! reference())
                    return false;
            }
            else if (pos == end)
            {
                // Input that ends inside the root, as in "<a>text", is rejected.
                return false;
            }
            else
            {
                // A plain text byte; its UTF-8 form was checked before the scan.
                ++pos;
            }
        }

        return skipMisc() && pos == end;
    }

private:
    static bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // ASCII only, so a name written in another script fails even though the text passed the UTF-8
    // check.
    static bool isNameChar (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || c == '_' || c == '-' || c == ':' || c == '.';
    }

    bool at (const char* literal) const noexcept
    {
        const auto length = std::strlen (literal);
        return (std::size_t) (end - pos) >= length && std::memcmp (pos, literal, length) == 0;
    }

    void skipSpace() noexcept
    {
        while (pos != end && isSpace (*pos))
            ++pos;
    }

    /** Skips a comment, CDATA section or processing instruction that starts
        here. The terminator is looked for only after the whole opener, as
        the framework's reader does: "<!-->" opens a comment, it does not
        close one. */
    bool skipSection (const char* opener, const char* terminator) noexcept
    {
        pos += std::strlen (opener);
        return skipPast (terminator);
    }

    bool skipPast (const char* terminator) noexcept
    {
        // An unterminated section runs to end and fails.
        for (; pos != end; ++pos)
        {
            if (at (terminator))
            {
                pos += std::strlen (terminator);
                return true;
            }
        }

        return false;
    }

    /** White space, comments and processing instructions (the XML
        declaration among them) before and after the root element. */
    bool skipMisc() noexcept
    {
        for (;;)
        {
            skipSpace();

            if (at ("<!--"))
            {
                if (! skipSection ("<!--", "-->"))
                    return false;
            }
            else if (at ("<?"))
            {
                if (! skipSection ("<?", "?>"))
                    return false;
            }
            else
            {
                // Stops at the first other byte and leaves it for the caller, so an empty document
                // fails in startTag.
                return true;
            }
        }
    }

    bool name() noexcept
    {
        const auto* start = pos;

        while (pos != end && isNameChar (*pos))
            ++pos;

        return pos != start;
    }

    /** "<name attributes>" or "<name attributes/>"; `opened` tells which. */
    bool startTag (bool& opened) noexcept
    {
        if (! at ("<"))
            return false;

        ++pos;

        if (! name())
            return false;

        for (;;)
        {
            skipSpace();

            if (at ("/>"))
            {
                pos += 2;
                opened = false;
                return true;
            }

            if (at (">"))
            {
                ++pos;
                opened = true;
                return true;
            }

            // Anything else must be an attribute; a stray character fails in name().
            if (! attribute())
                return false;
        }
    }

    bool attribute() noexcept
    {
        // The count runs over the whole document, not per element.
        if (++attributes > maxXmlAttributes || ! name())
            return false;

        skipSpace();

        if (! at ("="))
            return false;

        ++pos;
        skipSpace();

        if (pos == end || (*pos != '"' && *pos != '\''))
            return false;

        const char quote = *pos++;
        const auto* const valueStart = pos;

        while (pos != end && *pos != quote)
        {
            // Length is checked before each byte, so a value of exactly maxXmlAttributeBytes bytes
            // still passes when the quote follows; '<' is never allowed in a value.
            if (*pos == '<' || (std::size_t) (pos - valueStart) >= maxXmlAttributeBytes)
                return false;

            if (*pos == '&')
            {
                // References in a value count toward the same document-wide limit as those in
                // text.
                if (! reference())
                    return false;
            }
            else
            {
                ++pos;
            }
        }

        if (pos == end)
            return false;

        ++pos;
        return true;
    }

    bool endTag() noexcept
    {
        // Skips the "</" the caller found; space is allowed before '>' but not before the name.
        pos += 2;

        if (! name())
            return false;

        skipSpace();

        if (! at (">"))
            return false;

        ++pos;
        return true;
    }

    /** One of the five named entities or a character reference to a
        character other than NUL or a surrogate. */
    bool reference() noexcept
    {
        if (++references > maxXmlReferences)
            return false;

        for (const auto* named : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" })
        {
            if (at (named))
            {
                pos += std::strlen (named);
                return true;
            }
        }

        if (! at ("&#"))
            return false;

        pos += 2;
        // Only a lowercase x selects hex: "&#X41;" fails because 'X' is not a digit.
        const bool hex = at ("x");

        if (hex)
            ++pos;

        std::uint32_t code = 0;
        int digits = 0;

        for (; pos != end && *pos != ';'; ++pos, ++digits)
        {
            const int value = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *pos);

            // At most seven digits, enough for 1114111 in decimal and far below 32-bit overflow
            // even in hex; letters count as digits only in hex.
            if (value < 0 || (! hex && value > 9) || digits == 7)
                return false;

            code = code * (hex ? 16u : 10u) + (std::uint32_t) value;
        }

        // "&#x41;" ends with code 65 and passes; "&#;", "&#0;", "&#xD800;" and anything above
        // 0x10FFFF fail.
        if (pos == end || digits == 0 || code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;

        ++pos;
        return true;
    }

    const char* pos;
    const char* const end;
    int references = 0, attributes = 0;
};
} // namespace

bool isBoundedXml (const char* data, std::size_t size) noexcept
{
    // Size is checked first, so oversized input is rejected without a UTF-8 pass.
    if (size > maxXmlBytes || ! isStrictUtf8Text ({ data, size }))
        return false;

    // The mark is dropped for the scan only; data and size are local copies.
    if (hasByteOrderMark (data, size))
    {
        data += 3;
        size -= 3;
    }

    return XmlScan (data, size).document();
}

std::unique_ptr<juce::XmlElement> parseBoundedXml (const char* data, std::size_t size)
{
    if (! isBoundedXml (data, size))
        return {};

    // JUCE skips the mark only when it reads a file itself.
    if (hasByteOrderMark (data, size))
    {
        data += 3;
        size -= 3;
    }

    // parseXML can still return null for text the scan let through.
    return juce::parseXML (juce::String::fromUTF8 (data, (int) size));
}

std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text)
{
    // getNumBytesAsUTF8 excludes the terminating null, so the scan sees only the text.
    return parseBoundedXml (text.toRawUTF8(), text.getNumBytesAsUTF8());
}
} // namespace tonegarth
