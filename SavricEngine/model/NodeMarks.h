#pragma once

#include "base/Types.h"

#include <cstdint>
#include <vector>

namespace Quenmar::Savric {

// What a node shows besides its content: an ordered list of icons drawn
// before the text and a link marked after it.
struct NodeMarks {
    // Where the link leads (empty: no link); see LinkKindOf.
    WString strLink;
    // Icon names in drawing order; see IconKindOf.
    std::vector<WString> vIcons;

    bool IsEmpty() const { return strLink.empty() && vIcons.empty(); }
    bool operator==(const NodeMarks& other) const { return strLink == other.strLink && vIcons == other.vIcons; }
};

// What a link leads to, from its form: "#ID_n" a node of this map, "NAME#ID_n"
// a node of another map file, a scheme such as "https:" an address the
// desktop opens, "file:" or any other text a local file.
enum class LinkKind : std::uint8_t { None, Node, MapNode, Url, File };

LinkKind LinkKindOf(const WString& strLink);
// The id of the node a link of kind Node or MapNode names, or 0.
int LinkedNodeId(const WString& strLink);
// The part before a node reference "#ID_n" (the map file; empty for a node of
// this map); the whole link when it names no node.
WString LinkedFile(const WString& strLink);
// Whether a link of kind Url is a web or mail address (http, https, ftp,
// mailto): the addresses that are opened or written into pages. Other schemes
// could start whatever program claims them.
bool IsWebAddress(const WString& strLink);
// The link to the node with that id in this map.
WString NodeLink(int nId);

// The icons a node can carry: one of the built-in set by name, an emoji (any
// text outside ASCII, drawn as text), or a name another program gave that
// this one does not draw but keeps ("ext:" and the name).
enum class IconKind : std::uint8_t { BuiltIn, Emoji, Foreign };

IconKind IconKindOf(const WString& strIcon);
// The built-in icons, in the order menus offer them.
const std::vector<WString>& BuiltInIcons();
// The prefix of foreign icon names.
inline constexpr char16_t kForeignIconPrefix[] = u"ext:";

} // namespace Quenmar::Savric
