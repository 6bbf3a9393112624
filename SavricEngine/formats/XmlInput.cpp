#include "formats/XmlInput.h"

#include "formats/XmlRepair.h"

#include <fstream>
#include <iostream>
#include <iterator>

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

} // namespace

bool ReadFileBytes(const char* pszFile, std::string& strBytes)
{
    strBytes.clear();
    if (!pszFile)
        return false;
    std::ifstream file(pszFile, std::ios::binary);
    if (!file)
        return false;
    strBytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

bool ParseXml(std::string_view bytes, TiXmlDocument& document, const std::string& strSource)
{
    std::string strRepaired;
    std::string strError;
    if (!RepairXml(bytes, strRepaired, strError)) {
        std::cerr << "Error: Failed to parse " << strSource << ": " << strError << std::endl;
        return false;
    }
    KeepWhiteSpace keepWhiteSpace;
    // The repaired bytes hold no references the parser would cut to one byte,
    // so it reads them byte by byte; the text encoding is decided afterwards.
    document.Parse(strRepaired.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (document.Error()) {
        std::cerr << "Error: Failed to parse " << strSource << ": " << document.ErrorDesc() << " (row "
                  << document.ErrorRow() << ", column " << document.ErrorCol() << ")" << std::endl;
        return false;
    }
    return true;
}

} // namespace Quenmar::Savric
