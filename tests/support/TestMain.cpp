// Entry point of every test executable: quiet console (failures show through gtest), content
// root from the source tree, the types of the library under test registered.
#include <gtest/gtest.h>

#include "platform/core/Log.h"

// Generated for each test executable (hh_test_dir): registers the types of the library it tests.
void HH_TestRegisterTypes();

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Platform::Log::SetConsoleLevel("error");
    HH_TestRegisterTypes();
    return RUN_ALL_TESTS();
}
