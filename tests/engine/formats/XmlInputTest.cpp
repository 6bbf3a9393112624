// Parsing skips TinyXML's row and column counting and parses again only to
// place an error, so the place must be the one a counting parse gives.
#include "formats/XmlInput.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quenmar::Savric;

namespace {

TEST(ParseXml, NamesTheRowAndColumnOfAnError)
{
    struct Case {
        const char* pszName;
        std::string strXml;
        const char* pszPlace;
    };
    const Case cases[] = {
        {"first line", "<map><node TEXT=\"a\"></map>", "Error reading end tag. (row 1, column 21)"},
        {"later line", "<map>\n<node TEXT=\"a\">\n</map>\n", "Error reading end tag. (row 3, column 1)"},
        {"after tabs", "<map>\n\t\t<node TEXT=\"a\" <x/>\n</map>", "Error reading Attributes. (row 2, column 24)"},
        {"unclosed value", "<map>\n  <node TEXT=\"a/>\n", "Error parsing Element. (row 2, column 9)"},
    };
    for (const Case& c : cases) {
        TiXmlDocument document;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ParseXml(c.strXml, document, "test map")) << c.pszName;
        const std::string strErrors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(0u, strErrors.find("Error: Failed to parse test map: ")) << c.pszName << ": " << strErrors;
        EXPECT_NE(std::string::npos, strErrors.find(c.pszPlace)) << c.pszName << ": " << strErrors;
    }
}

TEST(ParseXml, ReadsAWellFormedMap)
{
    TiXmlDocument document;
    ASSERT_TRUE(ParseXml("<map>\n\t<node TEXT=\"a\"><node TEXT=\"b\"/></node>\n</map>", document, "test map"));
    const TiXmlElement* pNode = document.RootElement()->FirstChildElement("node");
    ASSERT_NE(nullptr, pNode);
    EXPECT_STREQ("a", pNode->Attribute("TEXT"));
    EXPECT_STREQ("b", pNode->FirstChildElement("node")->Attribute("TEXT"));
}

} // namespace
