// Notes in .vrb files: written with their node, read back exactly, and
// invisible to readers of the versions before them.
#include "app/files/VrbTestSupport.h"

#include <gtest/gtest.h>

namespace Quenmar::Savric {
namespace {

using Support::Loaded;
using Support::MapDocument;
using Support::Saved;
using Support::Text;

TEST(VrbNotes, NotesComeBackExactlyOnTheirNodes)
{
    // Each note tests one thing that could be lost: escaped markup and quotes, line ends and tabs,
    // characters beyond ASCII, and a note of spaces alone, which must not be trimmed or taken for
    // empty. An XML parser turns raw tabs and line breaks in an attribute into spaces, so they
    // survive only when written as character references.
    const WString notes[] = {
        u"<p>plain</p>",
        u"<p>a &lt; b &amp; \"c\" 'd' <b>e</b></p>",
        u"<p>line</p>\n<p>  indented\tafter a tab</p>\r\nend\r",
        u"<ul><li>\U0001F600 \u00e9\u4e2d</li></ul>",
        u"   ",
    };
    MapDocument document;
    document.Root()->SetNote(notes[0]);
    Node* pParent = document.Root();
    // The four remaining notes end up 10, 20, 30 and 40 levels below the root.
    for (std::size_t i = 1; i < std::size(notes); ++i) {
        // Each note deeper than the last, beyond the depth whose indentation
        // the writer caps.
        for (int nLevel = 0; nLevel < 10; ++nLevel)
            pParent = document.Add(pParent, u"level");
        pParent->SetNote(notes[i]);
    }
    // Added last, so it is the root's last child and the chain with the notes stays the first one.
    document.Add(document.Root(), u"no note");

    MapDocument loaded;
    ASSERT_TRUE(Loaded(Saved(document.Get()), loaded));
    Node* pNode = loaded.Root();
    EXPECT_EQ(pNode->Note(), notes[0]);
    for (std::size_t i = 1; i < std::size(notes); ++i) {
        for (int nLevel = 0; nLevel < 10; ++nLevel) {
            ASSERT_FALSE(pNode->Children().empty());
            pNode = pNode->Children().front();
            // The first nine nodes of each stretch were made without a note; only the tenth has
            // one. A note that slipped to a neighbouring node would show here.
            if (nLevel < 9) {
                EXPECT_FALSE(pNode->HasNote());
            }
        }
        EXPECT_EQ(pNode->Note(), notes[i]) << "note " << i;
    }
    EXPECT_FALSE(loaded.Root()->Children().back()->HasNote());
}

TEST(VrbNotes, CharactersFilesCannotHoldAreLeftOutOfNotes)
{
    MapDocument document;
    // XML 1.0 allows none of U+0001, U+0000, U+FFFF and a lone surrogate such as U+D800, not even
    // as character references.
    WString strNote = u"<p>a\u0001b";
    // The zero is appended on its own because a string built from a literal would end at it.
    strNote += char16_t(0);
    strNote += u"c\xFFFF\xD800</p>";
    document.Root()->SetNote(strNote);
    MapDocument loaded;
    ASSERT_TRUE(Loaded(Saved(document.Get()), loaded));
    // Only the forbidden characters go; the letters and tags around them stay.
    EXPECT_EQ(loaded.Root()->Note(), u"<p>abc</p>");
}

TEST(VrbNotes, ReadersOfTheFormerVersionGetTheSameTreeAndTextsWithoutNotes)
{
    MapDocument document;
    document.Root()->SetNote(u"<p>root note</p>");
    Node* pChild = document.Add(document.Root(), u"child");
    pChild->SetNote(u"<p>child note</p>");
    document.Add(pChild, u"grandchild");
    QByteArray bytes = Saved(document.Get());
    // Proves that both notes are in the file, so their absence after loading comes from the
    // reader.
    ASSERT_EQ(bytes.count("<note "), 2);

    // Only the version number changes; the note elements stay in the bytes. Should the writer's
    // version differ from 1.1, nothing would be replaced and the version check below would fail.
    bytes.replace("<map version=\"1.1\"", "<map version=\"0.9\"");
    MapDocument former;
    QString qstrVersion;
    ASSERT_TRUE(Loaded(bytes, former, &qstrVersion));
    EXPECT_EQ(qstrVersion, QStringLiteral("0.9"));
    EXPECT_FALSE(former.Root()->HasNote());
    ASSERT_EQ(former.Root()->Children().size(), 1u);
    Node* pFormerChild = former.Root()->Children().front();
    EXPECT_FALSE(pFormerChild->HasNote());
    EXPECT_EQ(Text(pFormerChild), QStringLiteral("child"));
    ASSERT_EQ(pFormerChild->Children().size(), 1u);
    EXPECT_EQ(Text(pFormerChild->Children().front()), QStringLiteral("grandchild"));
}

TEST(VrbNotes, MalformedNoteElementsLeaveTheNodeWithoutANote)
{
    // No attribute, an empty attribute, and text in the element's content where the attribute is
    // expected.
    const char* bodies[] = {
        "<note/>",
        "<note html=\"\"/>",
        "<note>text instead of the attribute</note>",
    };
    for (const char* pszBody : bodies) {
        SCOPED_TRACE(pszBody);
        MapDocument document;
        // The note stands before node b, so b is read as a child only if the reader leaves the
        // note element at its proper end.
        ASSERT_TRUE(
            Loaded(QByteArray("<map version=\"1.0\"><node text=\"a\">") + pszBody + "<node text=\"b\"/></node></map>",
                   document));
        EXPECT_FALSE(document.Root()->HasNote());
        ASSERT_EQ(document.Root()->Children().size(), 1u);
        EXPECT_EQ(Text(document.Root()->Children().front()), QStringLiteral("b"));
    }
}

} // namespace
} // namespace Quenmar::Savric
