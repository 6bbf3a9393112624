#pragma once

#include "base/Types.h"
#include "layout/Layout.h"
#include "style/Style.h"

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

class TiXmlElement;
class TiXmlNode;

namespace Quenmar::Savric {

class Node;

// Hands the measurer the texts of the node elements ahead of those being
// read, some thousands at a time, so that it can measure them together (on
// several threads): shaping texts is the dearest part of reading a large map.
// A text's font is taken to be the one the last node made on its level got;
// a wrong guess costs only the measuring it was meant to save.
class TextsAhead {
public:
    // The text a node element gives its node; false for none.
    using ElementText = std::function<bool(const TiXmlElement*, WString&)>;

    // Finds the node elements below pTop, in the order a walk makes their nodes.
    TextsAhead(const TiXmlNode& top, IBounds* pBounds, ElementText elementText);

    // A node was made for the next node element, with the font of its level.
    void Made(const Node* pNode);

    // Adds the lines of a text in the font to texts, as the document measures
    // them: each line on its own, the breaks left out.
    static void AddLines(const WString& strText, const FontSpec& font, std::vector<TextInFont>& texts);

private:
    void Hand(std::size_t nFrom);

    IBounds* pBounds_;
    ElementText elementText_;
    std::vector<std::pair<const TiXmlElement*, std::size_t>> elements_; // with their levels
    std::vector<FontSpec> levelFonts_;                                  // by level, once a node got one
    std::vector<bool> levelKnown_;
    std::size_t nMade_ = 0;
    std::size_t nHandedTo_ = 0; // the elements before it were handed
};

} // namespace Quenmar::Savric
