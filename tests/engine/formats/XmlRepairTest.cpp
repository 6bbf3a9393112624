// A reader's kept attributes: the repair pass leaves out the well-formed
// attributes the reader never reads, on its elements only, and hands the
// parser everything it cannot make out.
#include "formats/XmlRepair.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace Quenmar::Savric;

namespace {

// These names are matched exactly, case included: TEXTX and the lowercase text are left out below
// just like ID.
constexpr std::string_view kRead[] = {"TEXT", "STYLE"};
// Applies to elements called node alone; edge and nodes keep their attributes.
constexpr KeptAttributes kKept{"node", kRead};

TEST(RepairXml, LeavesOutTheAttributesAReaderNeverReads)
{
    struct Case {
        const char* pszName;
        std::string strIn;
        std::string strOut;
    };
    // Leaving out an attribute keeps the white space before it, so two removed names and one kept
    // leave three spaces. Anything not in the form name, equals sign, quoted value passes through
    // as it was, also on a node. The last case shows that kept values are still repaired: the
    // reference to E9 becomes its two UTF-8 bytes and the tab becomes a space.
    const Case cases[] = {
        {"around a kept one", "<node ID=\"ID_1\" TEXT=\"a\" CREATED=\"1\"/>", "<node  TEXT=\"a\" />"},
        {"both kept", "<node STYLE=\"x\" TEXT=\"a\">", "<node STYLE=\"x\" TEXT=\"a\">"},
        {"spaces and single quotes", "<node ID = 'x'\n TEXT=\"a\">", "<node \n TEXT=\"a\">"},
        {"no space between", "<node TEXT=\"a\"ID=\"b\">", "<node TEXT=\"a\">"},
        {"markup inside the value", "<node LINK=\"a>b/c&amp;<\" TEXT=\"t\">", "<node  TEXT=\"t\">"},
        {"names are exact", "<node TEXTX=\"a\" text=\"b\" TEXT=\"c\">", "<node   TEXT=\"c\">"},
        {"other elements untouched", "<edge COLOR=\"#fff\"/><nodes ID=\"1\"/>",
         "<edge COLOR=\"#fff\"/><nodes ID=\"1\"/>"},
        {"unquoted value kept", "<node ID=bare TEXT=\"a\">", "<node ID=bare TEXT=\"a\">"},
        {"name without value kept", "<node FOLDED TEXT=\"a\">", "<node FOLDED TEXT=\"a\">"},
        {"unclosed value kept", "<node ID=\"open", "<node ID=\"open"},
        {"kept value still repaired", "<node ID=\"&#x0;\" TEXT=\"x&#xE9;\ty\">", "<node  TEXT=\"x\xC3\xA9 y\">"},
    };
    for (const Case& c : cases) {
        std::string strOut;
        ImportProblem problem;
        // Malformed input must also return true here.
        ASSERT_TRUE(RepairXml(c.strIn, strOut, problem, &kKept)) << c.pszName << ": " << problem.strReason;
        EXPECT_EQ(c.strOut, strOut) << c.pszName;
    }
}

TEST(RepairXml, KeepsEveryAttributeWithoutAReadersList)
{
    // Same input as the first case above.
    const std::string strIn = "<node ID=\"ID_1\" TEXT=\"a\" CREATED=\"1\"/>";
    std::string strOut;
    ImportProblem problem;
    ASSERT_TRUE(RepairXml(strIn, strOut, problem));
    EXPECT_EQ(strIn, strOut);
}

} // namespace
