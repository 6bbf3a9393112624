// The find index: keys of all nodes kept in one string must still match node
// by node, and plain texts must be keyed as any other text is.
#include "support/ModelTestSupport.h"

#include "view/MapSearch.h"

#include <vector>

using namespace Quenmar::Savric;

namespace {

class MapSearchTest : public Support::ModelTest {
protected:
    std::vector<Node*> Find(const QString& strText, MapSearch::Options options = {})
    {
        MapSearch search;
        search.Index(Root(), options);
        return search.Find(strText);
    }
};

// Neighbouring keys lie next to each other in the index: "ab" + "cd" must
// not make a hit of "bc", and a node is one hit however often it matches.
TEST_F(MapSearchTest, MatchesStayWithinOneNode)
{
    GetDocument()->ReplaceText(Root(), u"xx");
    Node* pAb = AddChild(Root(), u"ab");
    AddChild(Root(), u"");
    Node* pCd = AddChild(Root(), u"cd");
    Node* pBcbc = AddChild(pCd, u"bcbc");
    const struct {
        const char* pText;
        std::vector<Node*> hits;
    } cases[] = {
        {"bc", {pBcbc}}, {"b", {pAb, pBcbc}}, {"xa", {}}, {"dbc", {}}, {"cd", {pCd}}, {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find(QString::fromLatin1(c.pText)), c.hits) << c.pText;
}

// Plain ASCII texts are keyed without decomposing them; they must give the
// key the general way gives, under every option.
TEST_F(MapSearchTest, PlainTextsAreKeyedAsAnyText)
{
    GetDocument()->ReplaceText(Root(), u"Root");
    Node* pPlain = AddChild(Root(), u"Budget Review 2024 [draft]");
    Node* pAccented = AddChild(Root(), u"Revi\u00e9w \u00c9TAPE");
    for (const bool bCase : {false, true})
        for (const bool bAccents : {false, true}) {
            const MapSearch::Options options{bCase, bAccents, false};
            SCOPED_TRACE(testing::Message() << "case " << bCase << ", accents " << bAccents);
            const std::vector<Node*> none;
            const std::vector<Node*> review = bAccents ? std::vector{pPlain} : std::vector{pPlain, pAccented};
            EXPECT_EQ(Find(QStringLiteral("REVIEW"), options), bCase ? none : review);
            EXPECT_EQ(Find(QStringLiteral("Review 2024 ["), options), std::vector{pPlain});
            EXPECT_EQ(Find(QStringLiteral("w eta"), options), bCase || bAccents ? none : std::vector{pAccented});
            EXPECT_EQ(Find(QStringLiteral("w \u00c9ta"), options), bCase ? none : std::vector{pAccented});
        }
}

} // namespace
