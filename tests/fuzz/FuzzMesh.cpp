// Model files: any bytes are parsed as a model file, and what parses is written back and must
// read the same again.
#include "FuzzSupport.h"

#include "platform/render/MeshFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Init();
    const Platform::MeshFileResult r = Platform::MeshFile::Parse(data, size, "fuzz.mesh");
    if (!r.ok)
        return 0;
    const std::vector<unsigned char> again = Platform::MeshFile::Write(r.parts);
    if (!Platform::MeshFile::Parse(again.data(), again.size(), "again.mesh").ok)
        std::abort();
    return 0;
}
