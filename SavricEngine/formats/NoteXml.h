#pragma once

// Notes in the XML formats (formats/NoteMarkup.h tells what a note holds).
// Include only from the formats' sources: the engine keeps TinyXML private.

#include "base/Types.h"

#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace Quenmar::Savric {

class ICharacterConverter;
class XmlStreamWriter;

// The note of a FreeMind node element: its `richcontent` child of TYPE
// "NOTE" (the XHTML inside the body of its html element), or the text of a
// note hook as FreeMind 0.8 wrote it. False when the element has none.
bool ReadFreemindNote(const TiXmlElement* pNode, ICharacterConverter* pConverter, WString& strNote);

// Parses note markup (UTF-8) into the document; its body element, or null
// when the markup is not well-formed.
const TiXmlElement* ParseNote(const std::string& strMarkup, TiXmlDocument& xml);

// Writes the note's markup as XML elements in UTF-8 (the converter's code
// page); markup that is not well-formed goes as its text in paragraphs.
// False when the converter fails.
bool WriteNoteElements(XmlStreamWriter& writer, ICharacterConverter* pConverter, const WString& strNote);

} // namespace Quenmar::Savric
