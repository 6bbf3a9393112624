// Fuzzes the FreeMind map reader (see docs/fuzzing.md).

#include "RoundTrip.h"

#include "formats/FreemindExportImport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    Quenmar::Savric::FreemindExportImport format;
    const std::string strFailure =
        Quenmar::Savric::Fuzz::CheckRoundTrip(format, std::string(reinterpret_cast<const char*>(pData), nSize));
    if (!strFailure.empty()) {
        std::fprintf(stderr, "%s\n", strFailure.c_str());
        std::abort();
    }
    return 0;
}
