/*
 * Turns a share request into files in the state folder and reports whether they were written. The
 * files are written on the calling thread before Share returns; only the result goes through the
 * worker.
 */
#include "shell/share/ShareSheet.h"

#include "platform/core/Log.h"
#include "shell/services/MainThread.h"
#include "shell/services/ServiceFolders.h"

#include <nlohmann/json.hpp>

namespace Shell {

namespace fs = std::filesystem;

fs::path LocalShareSheet::Folder() { return ServiceFolders::StateSub("shared"); }

void LocalShareSheet::Share(const ShareRequest& r, std::function<void(bool)> done)
{
    bool ok = false;
    const fs::path dir = Folder();
    if (!dir.empty()) {
        // The next free number: shares never overwrite each other.
        int n = 1;
        std::error_code ec;
        // Only the .json decides whether a number is taken: with share-1 and share-3 present, the
        // next is 2. The error_code overload returns false on failure, which ends the loop instead
        // of throwing.
        while (fs::exists(dir / ("share-" + std::to_string(n) + ".json"), ec))
            ++n;
        const std::string stem = "share-" + std::to_string(n);
        nlohmann::json doc = {{"text", r.text}, {"subject", r.subject}, {"url", r.url}, {"target", r.targetApp}};
        ok = true;
        if (!r.imageFile.empty()) {
            // A share whose .json failed may have left its picture under this still free number,
            // hence the overwrite.
            fs::copy_file(r.imageFile, dir / (stem + ".png"), fs::copy_options::overwrite_existing, ec);
            if (ec) {
                Platform::Log::Warningf("Share: the image {} could not be copied: {}", r.imageFile.string(), ec.message());
                ok = false;
            } else {
                doc["image"] = stem + ".png";
            }
        }
        // A failed image copy also skips the .json.
        ok = ok && ServiceFolders::WriteFile(dir / (stem + ".json"), doc.dump(1) + "\n");
        if (ok)
            Platform::Log::Messagef("Shared to {}", (dir / (stem + ".json")).string());
    }
    MainThread::RunOnWorker([done, ok] {
        if (done)
            done(ok);
    });
}

} // namespace Shell
