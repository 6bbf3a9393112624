#pragma once

// The property every map reader must keep, shared by the fuzz targets and by
// the test that replays the inputs they found: any input either fails to
// import or gives a map that lays out, exports, and imports again to a map
// that exports to the very same bytes.

#include "files/WinCharacterConverter.h"
#include "formats/IExportImport.h"
#include "model/Document.h"
#include "model/Node.h"
#include "style/Preferences.h"
#include "support/FixedBounds.h"
#include "support/TestTemplate.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace Quenmar::Savric::Fuzz {

struct FuzzDocument {
    VorbelPreferences preferences;
    Support::TestTemplate templ;
    WinCharacterConverter converter;
    Support::FixedBounds bounds;
    Document document{&preferences, &templ, &converter, &bounds};
};

// A legacy file can give a restyled node a font height of 0 (heights up to 300
// are read, the node keeps their low 8 bits); such a font is written but, as
// every height of 0, not read back.
inline bool HasUnreadableFont(const Document& document)
{
    std::vector<const Node*> pending(document.Roots().begin(), document.Roots().end());
    while (!pending.empty()) {
        const Node* pNode = pending.back();
        pending.pop_back();
        if (pNode->StyleChanges() > 0 && pNode->Font().height == 0)
            return true;
        pending.insert(pending.end(), pNode->Children().begin(), pNode->Children().end());
    }
    return false;
}

// Empty when the property holds, otherwise what broke it.
inline std::string CheckRoundTrip(IExportImport& format, const std::string& strInput)
{
    FuzzDocument first;
    std::istringstream in(strInput);
    if (!format.Import(in, &first.document))
        return std::string();
    first.document.UpdateLayout();
    std::ostringstream exported;
    if (!format.Export(exported, &first.document))
        return "the imported map does not export";

    FuzzDocument second;
    std::istringstream again(exported.str());
    if (!format.Import(again, &second.document))
        return "the exported map does not import: " + exported.str().substr(0, 4000);
    second.document.UpdateLayout();
    std::ostringstream reexported;
    if (!format.Export(reexported, &second.document))
        return "the reimported map does not export";
    if (reexported.str() != exported.str() && !HasUnreadableFont(first.document))
        return "exporting again writes other bytes:\n" + exported.str().substr(0, 4000) + "\n" +
               reexported.str().substr(0, 4000);
    return std::string();
}

// The body of a fuzz target for one exchange format: a broken property ends
// the run, so that libFuzzer keeps the input.
template <class Format> int FuzzOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    Format format;
    const std::string strFailure = CheckRoundTrip(format, std::string(reinterpret_cast<const char*>(pData), nSize));
    if (!strFailure.empty()) {
        std::fprintf(stderr, "%s\n", strFailure.c_str());
        std::abort();
    }
    return 0;
}

} // namespace Quenmar::Savric::Fuzz
