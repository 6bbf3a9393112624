// Fuzzes the FreeMind map reader (see docs/fuzzing.md).

#include "RoundTrip.h"

#include "formats/FreemindExportImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    return Quenmar::Savric::Fuzz::FuzzOneInput<Quenmar::Savric::FreemindExportImport>(pData, nSize);
}
