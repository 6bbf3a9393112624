// Parsing skips TinyXML's row counting and parses again only to place an
// error, so the line must be the one a counting parse gives.
#include "formats/XmlInput.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quenmar::Savric;

namespace {

TEST(ParseXml, NamesTheReasonAndLineOfAnError)
{
    struct Case {
        const char* pszName;
        std::string strXml;
        std::string strReason;
        int nLine;
    };
    const Case cases[] = {
        {"first line", "<map><node TEXT=\"a\"></map>", "Error reading end tag.", 1},
        {"later line", "<map>\n<node TEXT=\"a\">\n</map>\n", "Error reading end tag.", 3},
        {"after tabs", "<map>\n\t\t<node TEXT=\"a\" <x/>\n</map>", "Error reading Attributes.", 2},
        {"unclosed value", "<map>\n  <node TEXT=\"a/>\n", "Error parsing Element.", 2},
    };
    for (const Case& c : cases) {
        // New for every case, so no error or line is left over from the one before.
        TiXmlDocument document;
        ImportProblem problem;
        EXPECT_FALSE(ParseXml(c.strXml, document, problem)) << c.pszName;
        EXPECT_EQ(c.strReason, problem.strReason) << c.pszName;
        EXPECT_EQ(c.nLine, problem.nLine) << c.pszName;
    }
}

TEST(ParseXml, ReadsAWellFormedMap)
{
    TiXmlDocument document;
    ImportProblem problem;
    ASSERT_TRUE(ParseXml("<map>\n\t<node TEXT=\"a\"><node TEXT=\"b\"/></node>\n</map>", document, problem));
    const TiXmlElement* pNode = document.RootElement()->FirstChildElement("node");
    // Asserted because the next lines dereference the pointer.
    ASSERT_NE(nullptr, pNode);
    EXPECT_STREQ("a", pNode->Attribute("TEXT"));
    EXPECT_STREQ("b", pNode->FirstChildElement("node")->Attribute("TEXT"));
}

} // namespace
