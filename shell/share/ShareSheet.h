#pragma once
// What sharing asks of a native share sheet, and the local stand-in. The stand-in writes each
// share to <state>/shared/: share-<n>.json with the text, subject, address and target
// application, and share-<n>.png beside it when an image was shared. Results are raised on a
// worker thread.
#include <filesystem>
#include <functional>
#include <string>

namespace Shell {

struct ShareRequest {
    std::string text;
    std::string subject;
    std::string url;
    std::filesystem::path imageFile; // an existing file, or empty
    std::string targetApp;           // e.g. "com.whatsapp"; empty = any
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void Share(const ShareRequest& request, std::function<void(bool shared)> done) = 0;
};

class LocalShareSheet : public ShareSheet {
public:
    void Share(const ShareRequest& request, std::function<void(bool)> done) override;
    static std::filesystem::path Folder();
};

} // namespace Shell
