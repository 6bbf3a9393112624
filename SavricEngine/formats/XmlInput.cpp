#include "formats/XmlInput.h"

#include "base/Assert.h"
#include "formats/XmlRepair.h"
#include "model/Document.h"

#include <algorithm>
#include <fstream>

namespace Quenmar::Savric {

namespace {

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

bool ParseXml(std::string_view bytes, TiXmlDocument& document, ImportProblem& problem, const KeptAttributes* pKept)
{
    std::string strRepaired;
    problem = ImportProblem();
    if (!RepairXml(bytes, strRepaired, problem, pKept))
        return false;
    KeepWhiteSpace keepWhiteSpace;
    // The repaired bytes hold no references the parser would cut to one byte,
    // so it reads them byte by byte; the text encoding is decided afterwards.
    // Rows and columns are only wanted for an error, so the parser counts them
    // only when parsing again after one.
    document.SetTabSize(0);
    document.Parse(strRepaired.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (document.Error()) {
        problem = ParseProblem(strRepaired);
        return false;
    }
    return true;
}

bool ImportXml(std::string_view bytes, Document* pDocument, ParsedMapReader pRead, ImportProblem* pProblem,
               const KeptAttributes* pKept, const ImportProgress& progress)
{
    if (!SAVRIC_CHECK(pDocument))
        return false;
    ICharacterConverter* pConverter = pDocument->Converter();
    if (!SAVRIC_CHECK(pConverter))
        return false;
    XmlPieces xml;
    ImportProblem problem;
    if (!xml.Start(bytes, pKept, problem)) {
        if (pProblem)
            *pProblem = problem;
        return false;
    }
    if (pRead(xml, pDocument, pConverter, progress))
        return true;
    if (pProblem)
        *pProblem = xml.Failed() ? xml.Problem() : ImportProblem{"the file holds no map", 0};
    return false;
}

bool ImportXmlStream(std::istream& in, Document* pDocument, ParsedMapReader pRead, ImportProblem* pProblem,
                     const KeptAttributes* pKept, const ImportProgress& progress)
{
    std::string strBytes;
    AppendRest(in, strBytes);
    return ImportXml(strBytes, pDocument, pRead, pProblem, pKept, progress);
}

bool ImportXmlFile(const char* pszFile, Document* pDocument, ParsedMapReader pRead, ImportProblem* pProblem,
                   const KeptAttributes* pKept)
{
    if (!SAVRIC_CHECK(pszFile))
        return false;
    std::string strBytes;
    if (!ReadFileBytes(pszFile, strBytes)) {
        if (pProblem)
            *pProblem = ImportProblem{"cannot read the file", 0};
        return false;
    }
    return ImportXml(strBytes, pDocument, pRead, pProblem, pKept);
}

} // namespace Quenmar::Savric
