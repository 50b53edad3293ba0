#pragma once
// The canvas's pictures: UI images name a texture by content path (m_Sprite); the render system
// installs this as the canvas's texture resolver while it draws. Each path is loaded once (a
// missing or unreadable file is logged once and then drawn as the image's plain colour) and
// uploaded to the current GL context on first use.
namespace Platform {

class UiTextures {
public:
    static void Install();
    static void Uninstall();
    // Pictures loaded so far, missing ones included.
    static int CachedCount();
};

} // namespace Platform
