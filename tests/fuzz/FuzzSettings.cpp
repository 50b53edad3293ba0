// The settings file: opened (moved aside when unusable), every kind of value read, a value
// written (the whole store is serialised again, kept entries included) and the file reopened.
#include "FuzzSupport.h"

#include "platform/settings/SettingsStore.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Init();
    namespace fs = std::filesystem;
    static const fs::path dir = fs::temp_directory_path() / ("hh-fuzz-settings-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    {
        std::ofstream out(dir / Platform::SettingsStore::FileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    using Platform::SettingsStore;
    SettingsStore::Open(dir);
    for (const char* key : {"senX", "senY", "aimS", "bindings", "volume"}) {
        (void)SettingsStore::HasKey(key);
        (void)SettingsStore::GetFloat(key, 1.f);
        (void)SettingsStore::GetInt(key, 1);
        (void)SettingsStore::GetString(key, "");
    }
    SettingsStore::SetFloat("senX", 2.f);
    SettingsStore::Open(dir);
    return 0;
}
