// Route files of the route driver, read from a file as --autopilot does.
#include "FuzzSupport.h"

#include "app/Autopilot.h"

#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Init();
    static const std::string path = "/tmp/hh-fuzz-route-" + std::to_string(::getpid()) + ".json";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    (void)HollowHouse::Autopilot::Load(path, error);
    return 0;
}
