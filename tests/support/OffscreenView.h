#pragma once
// A small window on SDL's offscreen driver with the renderer installed, for tests that check
// pixels. Open() answers false (with the reason) when this machine cannot make a GLES context;
// callers skip then. Close() after the scene is gone (HeadlessTest::TearDown first).
#include "platform/render/Render.h"
#include "platform/render/Window.h"

#include <memory>
#include <string>

namespace TestSupport {

class OffscreenView {
public:
    bool Open(int width, int height, std::string& error)
    {
        Platform::WindowOptions o;
        o.mode = Platform::RunMode::Offscreen;
        o.width = width;
        o.height = height;
        m_Window = Platform::Window::Create(o, &error);
        if (!m_Window)
            return false;
        if (!Platform::Render::Install(*m_Window)) {
            error = "the renderer could not be installed";
            m_Window.reset();
            return false;
        }
        return true;
    }
    void Close()
    {
        if (!m_Window)
            return;
        Platform::Render::Uninstall();
        m_Window.reset();
    }
    ~OffscreenView() { Close(); }

private:
    std::unique_ptr<Platform::Window> m_Window;
};

} // namespace TestSupport
