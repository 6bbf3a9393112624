#pragma once

#include "base/Limits.h"
#include "formats/IExportImport.h"

#include <span>
#include <string>
#include <string_view>

namespace Quenmar::Savric {

// How deep the map readers let elements nest. The XML parser and the engine's
// walks recurse per level, so deeper files are refused before parsing.
// Nested node elements: kMaxNodeDepth. Nested elements of any kind:
constexpr int kMaxElementDepth = 5000;

// Put by RepairXml before white space between tags in rich content; readers
// of rich text skip it. No such byte remains of the input.
constexpr char kRichTextBlankMark = '\x01';

// Prepares the bytes of a map file for the XML parser, which silently damages
// what it does not understand. The result is what the file means:
// - a UTF-8 byte-order mark is removed; CR LF and lone CR become LF;
// - raw control bytes XML forbids are removed; raw TAB, LF and CR inside a
//   quoted attribute value become spaces (attribute-value normalisation);
// - character references to characters XML forbids (&#x0; ...) are removed;
//   two references to the halves of a UTF-16 surrogate pair become the one
//   character; references at or above U+0080 and HTML's named entities
//   (&nbsp;, &eacute;, ...) become UTF-8 bytes;
// - an ampersand that starts no reference stays a literal ampersand.
// - inside rich content (richcontent elements), HTML's void elements (img,
//   br, hr, input, meta, link, col, area, base, wbr) are closed where they
//   start and their end tags removed; white space between two tags gets
//   kRichTextBlankMark before it, so the parser keeps it as text.
// Comments, CDATA sections and processing instructions are copied unchanged.
// Fails, with the reason and its line in problem, when elements nest deeper than
// the limits above, when a second top-level node starts (a file holds one
// map) and when a line starts with a version-control conflict marker
// (<<<<<<<, =======, >>>>>>>).
//
// With pKept, a reader's own attributes: on the elements it names, every
// well-formed attribute the reader never reads is left out, which spares the
// parser most of its work on files that carry many (an attribute it cannot
// make out is kept for the parser to judge).
struct KeptAttributes {
    std::string_view element;
    std::span<const std::string_view> attributes;
};
bool RepairXml(std::string_view input, std::string& strOut, ImportProblem& problem,
               const KeptAttributes* pKept = nullptr);

// The first line (from 1) that starts with a version-control conflict marker
// (<<<<<<<, =======, >>>>>>>), or 0 when none does.
std::size_t ConflictMarkerLine(std::string_view input);

} // namespace Quenmar::Savric
