// Replays the fuzz targets' seeds and every input they found a fault with
// (kept in fuzz/<target>/ beside this test) through the same round-trip check.

#include "../../../fuzz/RoundTrip.h"

#include "formats/FreemindExportImport.h"
#include "formats/VorbelExportImport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

using namespace Quenmar::Savric;

namespace {

const std::filesystem::path kSource = VORBEL_SOURCE_DIR;

std::size_t ReplayInputs(const char* pszTarget, IExportImport& format)
{
    std::size_t nInputs = 0;
    for (const auto& folder :
         {kSource / "fuzz" / "seeds" / pszTarget, kSource / "tests/engine/formats/fuzz" / pszTarget}) {
        if (!std::filesystem::is_directory(folder))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string strInput{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            testing::internal::CaptureStderr(); // the readers report rejected inputs
            const std::string strFailure = Fuzz::CheckRoundTrip(format, strInput);
            testing::internal::GetCapturedStderr();
            EXPECT_EQ("", strFailure) << entry.path();
            ++nInputs;
        }
    }
    return nInputs;
}

} // namespace

TEST(FuzzInputs, FreeMindInputsKeepTheRoundTrip)
{
    FreemindExportImport format;
    EXPECT_GT(ReplayInputs("FreemindFuzz", format), 0u);
}

TEST(FuzzInputs, LegacyInputsKeepTheRoundTrip)
{
    VorbelExportImport format;
    EXPECT_GT(ReplayInputs("LegacyFuzz", format), 0u);
}
