/*
 * Runs visitors over single characters, images and a folder and checks both results a visit gives:
 * the number returned by Accept and what the visitor holds afterwards. The contents are built on
 * the stack by two small helpers, without a map around them. Where a visit must be refused, an
 * AssertRecorder created beforehand collects the text of the failed assertion, which is compared
 * literally.
 */
#include "model/Factory.h"
#include "model/GlyphContent.h"
#include "model/GlyphDecorator.h"
#include "model/GlyphVisitor.h"
#include "support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quenmar::Savric;
using Support::AssertRecorder;

namespace {

// Height 12 and text colour 0xFF000000 matter beyond setup: the refusal test compares against them
// to prove that nothing changed.
Character Text(const WString& strText)
{
    return Character(nullptr, strText, 0, 12, 0, 0xFF000000, 0xFFFFFFFF);
}

Image Picture()
{
    return Image(nullptr, u"p.png", nullptr, 0, 4, 4);
}

} // namespace

TEST(LineBreakerVisitor, FindsBreaksAnywhereOrAtAPosition)
{
    struct Case {
        WString strText;
        int nPosition;
        int nResult;
    };
    // A position is an index into the text: in "a\nb" the break sits at 1, so 1 matches while 0
    // and 2 do not. Position 3 equals the length and must give 0 rather than read past the end.
    const Case cases[] = {
        {u"a\nb", -1, 1}, {u"a\nb", 0, 0}, {u"a\nb", 1, 1}, {u"a\nb", 2, 0}, {u"a\nb", 3, 0},  {u"\r", -1, 1},
        {u"\r", 0, 1},    {u"", -1, 0},    {u"", 0, 0},     {u"abc", -1, 0}, {u"a\nb", -2, 0}, // only -1 means anywhere
    };
    for (const Case& c : cases) {
        Character text = Text(c.strText);
        // A new visitor per case, so that a break found in one case cannot show up in the next.
        CheckLineBreakerVisitor visitor(c.nPosition);
        EXPECT_EQ(text.Accept(&visitor), c.nResult) << c.nPosition;
        EXPECT_EQ(visitor.Found(), c.nResult == 1) << c.nPosition;
    }
}

TEST(LineBreakerVisitor, ImagesAreNoBreaks)
{
    Image image = Picture();
    CheckLineBreakerVisitor visitor;
    EXPECT_EQ(image.Accept(&visitor), 0);
    EXPECT_FALSE(visitor.Found());
}

TEST(CharacterVisitors, TheFirstCharacterVisitorAnswersOneForCharactersOnly)
{
    Character text = Text(u"a");
    Image image = Picture();
    CheckCharacterVisitor visitor;
    // The image goes first: Found() can be seen to stay null before the text sets it.
    EXPECT_EQ(image.Accept(&visitor), 0);
    EXPECT_EQ(visitor.Found(), nullptr);
    EXPECT_EQ(text.Accept(&visitor), 1);
    EXPECT_EQ(visitor.Found(), &text);
}

TEST(CharacterVisitors, TheCollectingVisitorAppendsTexts)
{
    Character first = Text(u"ab");
    Image image = Picture();
    Character second = Text(u"\nc");
    WString strText = u"x";
    CollectCharacterVisitor visitor(strText);
    // Accept gives 0 for the collected texts too, where CheckCharacterVisitor answers 1.
    for (GlyphContent* pContent : std::initializer_list<GlyphContent*>{&first, &image, &second})
        EXPECT_EQ(pContent->Accept(&visitor), 0);
    EXPECT_EQ(strText, u"xab\nc"); // after what the string held
}

TEST(FontVisitor, GivesTheFormatAndAppendsNewFamilies)
{
    GlyphFactory factory(nullptr, nullptr, nullptr, nullptr);
    // Arial takes index 0, so the unknown Tahoma must be appended as index 1.
    ASSERT_EQ(factory.FontFamilyIndex(u"Arial"), 0);
    Character text = Text(u"a");
    text.SetBounds(0, 0, 10, 12);
    SetCharacterFontVisitor visitor(&factory, u"Tahoma", 18, 3, 0xFF102030, 0xFF405060);
    EXPECT_EQ(text.Accept(&visitor), 0);
    EXPECT_EQ(text.FontFamily(), 1);
    EXPECT_EQ(factory.FontFamily(1), u"Tahoma");
    EXPECT_EQ(text.FontHeight(), 18);
    EXPECT_EQ(text.Style(), 3);
    EXPECT_EQ(text.GetColor(), 0xFF102030u);
    EXPECT_EQ(text.BackColor(), 0xFF405060u);
    EXPECT_EQ(text.Width(), 10); // measuring is the caller's business

    Character other = Text(u"b");
    // Arial is already listed, so its index 0 is used again.
    SetCharacterFontVisitor known(&factory, u"Arial", 10, 0, 0, 0);
    other.Accept(&known);
    EXPECT_EQ(other.FontFamily(), 0);
}

TEST(FontVisitor, RefusesWithoutFactoryOrFamilyAndChangesNothing)
{
    GlyphFactory factory(nullptr, nullptr, nullptr, nullptr);
    struct Case {
        GlyphFactory* pFactory;
        WString strFamily;
        const char* expression;
    };
    // Each case breaks one precondition and names the assertion that must report it.
    const Case cases[] = {{nullptr, u"Tahoma", "pFactory_"}, {&factory, u"", "!strFamily_.empty()"}};
    for (const Case& c : cases) {
        AssertRecorder recorder;
        Character text = Text(u"a");
        SetCharacterFontVisitor visitor(c.pFactory, c.strFamily, 18, 3, 1, 2);
        EXPECT_EQ(text.Accept(&visitor), -1);
        EXPECT_EQ(recorder.Expressions(), std::vector<std::string>{c.expression});
        EXPECT_EQ(text.FontHeight(), 12);
        EXPECT_EQ(text.GetColor(), 0xFF000000u);
    }
    AssertRecorder recorder;
    SetCharacterFontVisitor visitor(&factory, u"Tahoma", 18, 3, 1, 2);
    // Called directly, since Accept needs an object and so cannot pass null.
    EXPECT_EQ(visitor.VisitCharacter(nullptr), -1);
    EXPECT_EQ(recorder.Expressions(), std::vector<std::string>{"pChar"});
}

TEST(LineBreakerVisitor, ANullCharacterIsReported)
{
    AssertRecorder recorder;
    CheckLineBreakerVisitor visitor;
    EXPECT_EQ(visitor.VisitCharacter(nullptr), -1);
    EXPECT_FALSE(visitor.Found());
    EXPECT_EQ(recorder.Expressions(), std::vector<std::string>{"pChar"});
}

TEST(DecoratorVisitors, FoldersAreDetected)
{
    Folder folder(nullptr, 10, 10, 4);
    CheckFolderDecoratorVisitor visitor;
    EXPECT_FALSE(visitor.Found());
    // The return value is 0 although the folder is detected; the answer is in Found().
    EXPECT_EQ(folder.Accept(&visitor), 0);
    EXPECT_TRUE(visitor.Found());
}
