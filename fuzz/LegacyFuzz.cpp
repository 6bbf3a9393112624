// Fuzzes the legacy map reader (see docs/fuzzing.md).

#include "RoundTrip.h"

#include "formats/VorbelExportImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    return Quenmar::Savric::Fuzz::FuzzOneInput<Quenmar::Savric::VorbelExportImport>(pData, nSize);
}
