// The plain text of notes, as find, tooltips and the outline formats use it.
#include "formats/NoteMarkup.h"

#include <gtest/gtest.h>

namespace Quenmar::Savric {
namespace {

TEST(NoteMarkup, PlainTextFollowsTheBlocksOfTheMarkup)
{
    const struct {
        const char16_t* pszNote;
        const char16_t* pszText;
    } cases[] = {
        {u"", u""},
        {u"<p>one</p><p>two</p>", u"one\ntwo"},
        {u"<p>a <b>bold</b>\n   word</p>", u"a bold word"},
        {u"<p>line<br/>break</p>", u"line\nbreak"},
        {u"<ul><li>x</li><li>y</li></ul>", u"x\ny"},
        {u"<p>&lt;tag&gt; &amp; &#x1F600;</p>", u"<tag> & \U0001F600"},
        {u"<p>caf\u00e9 &nbsp;</p>", u"caf\u00e9 \u00a0"},
        {u"plain text", u"plain text"},
        // Not well-formed: the text without the tags.
        {u"<p>open <b>never closed</p>", u"open never closed"},
        {u"<p>a</p></div><p>b</p>", u"ab"},
        {u"<p>one<br>two</p>", u"one\ntwo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotePlainText(c.pszNote), c.pszText) << std::u16string(c.pszNote).size();
}

TEST(NoteMarkup, TheFirstLineIsTheFirstBlock)
{
    EXPECT_EQ(NoteFirstLine(u"<p>Summary</p><p>details</p>"), u"Summary");
    EXPECT_EQ(NoteFirstLine(u"<p>only</p>"), u"only");
    EXPECT_EQ(NoteFirstLine(u""), u"");
}

} // namespace
} // namespace Quenmar::Savric
