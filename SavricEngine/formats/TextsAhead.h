#pragma once

#include "base/Types.h"
#include "layout/Layout.h"
#include "style/Style.h"

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

class TiXmlElement;

namespace Quenmar::Savric {

class Node;
class XmlPieces;
struct XmlPiece;

// Hands the measurer the texts of the node elements ahead of those being
// read, some thousands at a time, so that it can measure them together (on
// several threads): shaping texts is the dearest part of reading a large map.
// A text's font is taken to be the one the last node made on its level got;
// a wrong guess costs only the measuring it was meant to save. The texts are
// handed one batch ahead of the nodes being made, so that a measurer working
// in the background has them ready when they are needed; the texts read for
// it are kept for the nodes.
class TextsAhead {
public:
    // The text a node element gives its node; false for none.
    using ElementText = std::function<bool(const TiXmlElement*, WString&)>;

    // Follows the node elements of the map's pieces as they are parsed, in
    // the order a walk makes their nodes.
    TextsAhead(XmlPieces& xml, IBounds* pBounds, ElementText elementText);

    // A node was made for the next node element, with the font of its level
    // (null: none could be made for it).
    void Made(const Node* pNode);
    // The text pElement gives its node (false for none): kept from handing it
    // ahead when pElement is the element of the node made last, else read now.
    bool Text(const TiXmlElement* pElement, WString& strText);

    // Adds the lines of a text in the font to texts, as the document measures
    // them: each line on its own, the breaks left out.
    static void AddLines(const WString& strText, const FontSpec& font, std::vector<TextInFont>& texts);

private:
    // A node element's text as read for handing it ahead.
    struct ReadText {
        WString text;
        bool bRead = false;
        bool bHasText = false;
    };

    // Looks through the pieces parsed by now.
    void List();
    void ListPiece(const XmlPiece& piece);
    void Hand(std::size_t nFrom);

    XmlPieces& xml_;
    std::size_t nListed_ = 0; // pieces looked through
    IBounds* pBounds_;
    ElementText elementText_;
    std::vector<std::pair<const TiXmlElement*, std::size_t>> elements_; // with their levels
    std::vector<FontSpec> levelFonts_;                                  // by level, once a node got one
    std::vector<bool> levelKnown_;
    std::size_t nMade_ = 0;
    std::size_t nHandedTo_ = 0;  // the elements before it were handed
    std::size_t nHandNext_ = 0;  // the next batch goes once this many nodes are made
    std::vector<ReadText> read_; // of the elements from nReadFrom_ on
    std::size_t nReadFrom_ = 0;
};

} // namespace Quenmar::Savric
