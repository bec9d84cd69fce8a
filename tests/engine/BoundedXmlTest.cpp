#include "BoundedXml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tonegarth
{
namespace
{
std::string repeated (const std::string& piece, int times)
{
    std::string text;

    for (int i = 0; i < times; ++i)
        text += piece;

    return text;
}

std::string opens (int levels)
{
    return repeated ("<a>", levels);
}

std::string nested (int levels)
{
    return opens (levels) + repeated ("</a>", levels);
}

int depthOf (const juce::XmlElement& element)
{
    int deepest = 0;

    for (auto* child : element.getChildIterator())
        deepest = std::max (deepest, depthOf (*child));

    return deepest + 1;
}

bool bounded (const std::string& text)
{
    return isBoundedXml (text.data(), text.size());
}
} // namespace

TEST (BoundedXml, AcceptsThePlainXmlJuceWritesUpToTheDepthLimit)
{
    juce::XmlElement properties ("PROPERTIES");
    auto* value = properties.createNewChildElement ("VALUE");
    value->setAttribute ("name", "audioDeviceState");
    auto* setup = value->createNewChildElement ("DEVICESETUP");
    setup->setAttribute ("audioOutputDeviceName", juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 <\"&'> \t\n")));
    setup->createNewChildElement ("MIDIINPUT")->setAttribute ("name", "Keys");
    properties.createNewChildElement ("VALUE")->setAttribute ("val", "line\none\x01");
    properties.addTextElement ("text & <more>");

    const std::vector<std::string> documents {
        properties.toString().toStdString(),
        properties.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString(),
        nested (maxXmlDepth),
        "\xef\xbb\xbf<?xml version=\"1.0\"?>\n<!-- before -->\n<a/>\n<!-- after -->\n",
        "<?pi stuff?><a x='1' y = \"2\">text<![CDATA[<b><b><b>]]><!-- <b> --></a ><?pi?>",
        "<a x=\"/>\">&amp;&lt;&gt;&quot;&apos;&#65;&#x1F3B8;&#x10FFFF;</a>",
        "<a x=\"" + repeated ("&lt;", maxXmlReferences / 2) + "\">" + repeated ("&#10;", maxXmlReferences / 2) + "</a>",
        "<a x='" + std::string (maxXmlAttributeBytes, 'v') + "'/>",
        "<a>" + repeated ("<b x=''/>", maxXmlAttributes) + "</a>",
    };

    for (const auto& text : documents)
    {
        EXPECT_TRUE (bounded (text)) << text;

        const auto xml = parseBoundedXml (juce::String::fromUTF8 (text.data(), (int) text.size()));
        ASSERT_NE (xml, nullptr) << text;
        EXPECT_LE (depthOf (*xml), maxXmlDepth) << text;
    }

    EXPECT_EQ (depthOf (*parseBoundedXml (juce::String (nested (maxXmlDepth)))), maxXmlDepth);
}

TEST (BoundedXml, RefusesWhatCouldNestDeeperOrIsNotPlainXml)
{
    struct Case
    {
        const char* name;
        std::string text;
    };

    const std::vector<Case> cases {
        { "one level too deep", nested (maxXmlDepth + 1) },
        { "100 000 levels", nested (100000) },
        { "100 000 levels never closed", opens (100000) },
        // JUCE reads an unknown entity's name as its text and parses that
        // as elements: nesting the bytes do not show.
        { "an unknown entity", "<a>&<b><b><b>;</a>" },
        { "a named entity of another case", "<a>&AMP;</a>" },
        { "a DOCTYPE", "<!DOCTYPE a [<!ENTITY e \"<b><b>\">]><a>&e;</a>" },
        { "a '<' inside an attribute", "<a x=\"<b>\"/>" },
        { "an attribute without quotes", "<a x=1/>" },
        { "a NUL character reference", "<a>&#0;</a>" },
        { "a surrogate character reference", "<a>&#xD800;</a>" },
        { "a character reference beyond Unicode", "<a>&#x110000;</a>" },
        { "a character reference without digits", "<a>&#;</a>" },
        { "a gap before the tag name", "< a/>" },
        { "an empty tag name", "<></>" },
        { "an element never closed", "<a><b></b>" },
        { "a comment never closed", "<a><!-- </a>" },
        // "<?>" and "<!-->" open what they seem to close: read as closed, the
        // rest would be taken for text while the framework reads elements.
        // The framework's reader loops forever on text after one of these.
        { "a processing instruction inside an element", "<a><?pi?>text</a>" },
        { "elements behind a '<?>' before the root", "<?><!--?>" + opens (100000) + "--><a/>" },
        { "elements behind a '<!-->'", "<a><!--><![CDATA[-->" + opens (100000) + "]]></a>" },
        { "text before the root", "text<a/>" },
        { "a second root", "<a/><b/>" },
        { "plain text", "speakers, please" },
        { "nothing", "" },
        { "bytes that are not UTF-8", "<a>\xc0\xae</a>" },
        { "more than maxXmlBytes", "<a>" + std::string (maxXmlBytes, ' ') + "</a>" },
        { "an attribute value one byte too long", "<a x='" + std::string (maxXmlAttributeBytes + 1, 'v') + "'/>" },
        { "one attribute too many", "<a y=''>" + repeated ("<b x=''/>", maxXmlAttributes) + "</a>" },
        { "one reference too many",
          "<a x=\"" + repeated ("&lt;", maxXmlReferences / 2) + "\">" + repeated ("&#10;", maxXmlReferences / 2 + 1) + "</a>" },
    };

    for (const auto& c : cases)
    {
        EXPECT_FALSE (bounded (c.text)) << c.name;
        EXPECT_EQ (parseBoundedXml (c.text.data(), c.text.size()), nullptr) << c.name;
    }
}

// The scan and the framework's reader must agree on what is markup. Pieces
// that open or close comments, CDATA, processing instructions, attributes
// and elements are strung together at random, some of them nesting deeper
// than the limit in one go: whatever the scan accepts, the reader must read
// no deeper than the limit.
TEST (BoundedXml, AcceptedTextNeverReadsDeeperThanTheLimit)
{
    const std::vector<std::string> pieces { "<a>", "</a>", "<b/>", "<?", "?>", "<?>", "<!--", "-->", "<!-->",
                                            "<![CDATA[", "]]>", "x", " ", "&amp;", "&", ";", "\"", "'",
                                            "<a x=\"", "\">", "/>", ">", "<", opens (maxXmlDepth + 6) };
    std::mt19937 random (20261214);
    std::uniform_int_distribution<std::size_t> pick (0, pieces.size() - 1);
    std::uniform_int_distribution<int> length (1, 12);
    int accepted = 0;

    for (int round = 0; round < 40000; ++round)
    {
        std::string inside;

        for (int n = length (random); n > 0; --n)
            inside += pieces[pick (random)];

        for (const auto& text : { inside, "<r>" + inside + "</r>" })
        {
            if (! bounded (text))
                continue;

            ++accepted;
            const auto xml = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));

            if (xml != nullptr)
            {
                ASSERT_LE (depthOf (*xml), maxXmlDepth) << text;
            }
        }
    }

    // The pieces make plenty of documents that pass, or nothing was compared.
    EXPECT_GT (accepted, 1000);
}
} // namespace tonegarth
