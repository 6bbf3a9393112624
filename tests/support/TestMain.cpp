#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Every test program keeps what the editor keeps between runs (recovery
// copies, backups) in a folder of its own, never in the user's.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::string strState = (std::filesystem::temp_directory_path() / "vorbel-test-state-XXXXXX").string();
    if (!::mkdtemp(strState.data()))
        return 1;
    ::setenv("XDG_STATE_HOME", strState.c_str(), 1);
    const int nResult = RUN_ALL_TESTS();
    std::error_code error;
    std::filesystem::remove_all(strState, error);
    return nResult;
}
