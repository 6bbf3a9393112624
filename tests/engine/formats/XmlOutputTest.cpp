// The map writers print their XML themselves; files must stay byte for byte
// what TinyXML printed from an element tree, which these tests build as the
// reference.
#include "formats/XmlOutput.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

using namespace Quenmar::Savric;

namespace {

// TinyXML's stream operator prints without indentation or added line breaks, the form the writer
// is compared with.
std::string Printed(const TiXmlNode& node)
{
    std::ostringstream out;
    out << node;
    return out.str();
}

// Every byte alone and between letters, TinyXML's pass-through of hexadecimal
// references, and both kinds of quotes.
std::vector<std::string> AttributeValues()
{
    std::vector<std::string> vValues{
        "",    "plain text",          "&#x41;", "&#x", "a&#xZZ;b", "&#65;", "say \"hi\"", "it's", "\"'\"'",
        "<&>", "\xC3\xA4\xE2\x82\xAC"};
    // The counter is an int because an unsigned char would wrap to 0 after 255 and the loop would
    // never end. With the 11 values above this makes 521.
    for (int c = 1; c < 256; ++c) {
        vValues.push_back(std::string(1, static_cast<char>(c)));
        vValues.push_back("a" + std::string(1, static_cast<char>(c)) + "b");
    }
    return vValues;
}

// Expected texts come from TinyXML itself, so its quirks count as right: "&#x41;" passes through
// unchanged, while the ampersand of the decimal "&#65;" is escaped.
TEST(XmlStreamWriter, EscapesAndQuotesAttributeValuesAsTinyXmlPrintsThem)
{
    for (const std::string& strValue : AttributeValues()) {
        TiXmlElement element("node");
        element.SetAttribute("TEXT", strValue);
        XmlStreamWriter writer;
        writer.Start("node");
        writer.Attribute("TEXT", strValue);
        // False says that the element has no children; it is closed at once and gets no End call.
        writer.EndStart(false);
        EXPECT_EQ(Printed(element), writer.Text()) << "value of " << strValue.size() << " bytes: " << strValue;
    }
}

TEST(XmlStreamWriter, PrintsDeclarationNestingAndNumbersAsTinyXml)
{
    TiXmlDocument xml;
    // LinkEndChild takes ownership of what it is given, so the document frees the whole tree. It
    // returns a plain node, hence the ToElement calls.
    xml.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    TiXmlElement* pMap = xml.LinkEndChild(new TiXmlElement("map"))->ToElement();
    pMap->SetAttribute("version", "0.8.1");
    pMap->SetAttribute("color", -1);
    TiXmlElement* pRoot = pMap->LinkEndChild(new TiXmlElement("node"))->ToElement();
    // The limits of int, together with 0 and -1, cover sign and length when numbers are printed.
    pRoot->SetAttribute("id", INT_MIN);
    pRoot->LinkEndChild(new TiXmlElement("node"))->ToElement()->SetAttribute("id", INT_MAX);
    TiXmlElement* pInner = pRoot->LinkEndChild(new TiXmlElement("node"))->ToElement();
    pInner->SetAttribute("id", 0);
    pInner->LinkEndChild(new TiXmlElement("node"));
    pMap->LinkEndChild(new TiXmlElement("node"));

    // The calls follow the tree in document order: Start, the attributes, EndStart, the children,
    // End. Each of the three EndStart(true) calls needs its own End, innermost first.
    XmlStreamWriter writer;
    writer.Declaration("1.0", "utf-8");
    writer.Start("map");
    writer.Attribute("version", "0.8.1");
    writer.Attribute("color", -1);
    writer.EndStart(true);
    writer.Start("node");
    writer.Attribute("id", INT_MIN);
    writer.EndStart(true);
    writer.Start("node");
    writer.Attribute("id", INT_MAX);
    writer.EndStart(false);
    writer.Start("node");
    writer.Attribute("id", 0);
    writer.EndStart(true);
    writer.Start("node");
    writer.EndStart(false);
    // Closes the node with id 0, and the next call the one with INT_MIN, so the node started after
    // them is a child of map.
    writer.End("node");
    writer.End("node");
    writer.Start("node");
    writer.EndStart(false);
    writer.End("map");
    EXPECT_EQ(Printed(xml), writer.Text());
}

} // namespace
