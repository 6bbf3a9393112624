#include "formats/XmlInput.h"

#include "base/Assert.h"
#include "formats/XmlRepair.h"
#include "model/Document.h"

#include <fstream>
#include <iostream>

namespace Quenmar::Savric {

namespace {

// TinyXML's white-space condensing is one global switch; rich text needs the
// spaces between inline elements, so parsing turns it off for its duration.
class KeepWhiteSpace {
public:
    KeepWhiteSpace() : bPrevious_(TiXmlBase::IsWhiteSpaceCondensed()) { TiXmlBase::SetCondenseWhiteSpace(false); }
    ~KeepWhiteSpace() { TiXmlBase::SetCondenseWhiteSpace(bPrevious_); }
    KeepWhiteSpace(const KeepWhiteSpace&) = delete;
    KeepWhiteSpace& operator=(const KeepWhiteSpace&) = delete;

private:
    bool bPrevious_;
};

// Appends all that is left in the stream buffer, in blocks; the stream's
// state stays as it is.
void AppendRest(std::istream& in, std::string& strBytes)
{
    std::streambuf* pBuffer = in.rdbuf();
    if (!pBuffer)
        return;
    char block[1 << 16];
    for (std::streamsize nRead; (nRead = pBuffer->sgetn(block, sizeof block)) > 0;)
        strBytes.append(block, static_cast<std::size_t>(nRead));
}

} // namespace

bool ReadFileBytes(const char* pszFile, std::string& strBytes)
{
    strBytes.clear();
    if (!pszFile)
        return false;
    std::ifstream file(pszFile, std::ios::binary);
    if (!file)
        return false;
    AppendRest(file, strBytes);
    return !file.bad();
}

bool ParseXml(std::string_view bytes, TiXmlDocument& document, const std::string& strSource,
              const KeptAttributes* pKept)
{
    std::string strRepaired;
    std::string strError;
    if (!RepairXml(bytes, strRepaired, strError, pKept)) {
        std::cerr << "Error: Failed to parse " << strSource << ": " << strError << std::endl;
        return false;
    }
    KeepWhiteSpace keepWhiteSpace;
    // The repaired bytes hold no references the parser would cut to one byte,
    // so it reads them byte by byte; the text encoding is decided afterwards.
    // Rows and columns are only wanted for an error, so the parser counts them
    // only when parsing again after one.
    document.SetTabSize(0);
    document.Parse(strRepaired.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (document.Error()) {
        TiXmlDocument located;
        located.Parse(strRepaired.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        std::cerr << "Error: Failed to parse " << strSource << ": " << located.ErrorDesc() << " (row "
                  << located.ErrorRow() << ", column " << located.ErrorCol() << ")" << std::endl;
        return false;
    }
    return true;
}

bool ImportXml(std::string_view bytes, Document* pDocument, const std::string& strSource, ParsedMapReader pRead,
               const KeptAttributes* pKept)
{
    if (!SAVRIC_CHECK(pDocument))
        return false;
    ICharacterConverter* pConverter = pDocument->Converter();
    if (!SAVRIC_CHECK(pConverter))
        return false;
    TiXmlDocument xml;
    if (!ParseXml(bytes, xml, strSource, pKept))
        return false;
    return pRead(xml, pDocument, pConverter);
}

bool ImportXmlStream(std::istream& in, Document* pDocument, const std::string& strSource, ParsedMapReader pRead,
                     const KeptAttributes* pKept)
{
    std::string strBytes;
    AppendRest(in, strBytes);
    return ImportXml(strBytes, pDocument, strSource, pRead, pKept);
}

bool ImportXmlFile(const char* pszFile, Document* pDocument, ParsedMapReader pRead, const KeptAttributes* pKept)
{
    if (!SAVRIC_CHECK(pszFile))
        return false;
    std::string strBytes;
    if (!ReadFileBytes(pszFile, strBytes)) {
        std::cerr << "Error: Failed to open " << pszFile << std::endl;
        return false;
    }
    return ImportXml(strBytes, pDocument, pszFile, pRead, pKept);
}

} // namespace Quenmar::Savric
