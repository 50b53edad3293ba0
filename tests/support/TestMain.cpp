// Entry point of every test executable: quiet console (failures show through gtest), content
// root from the source tree.
#include <gtest/gtest.h>

#include "platform/core/Log.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Platform::Log::SetConsoleLevel("error");
    return RUN_ALL_TESTS();
}
