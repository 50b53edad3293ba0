#include "platform/render/GpuTimer.h"

#include "platform/render/GpuContext.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <string>
#include <string_view>

namespace Platform {

namespace {
// From the timer-query extensions (the same values in the GLES and desktop variants).
constexpr GLenum kTimeElapsed = 0x88BF;
constexpr GLenum kGpuDisjoint = 0x8FBB;
constexpr GLenum kResult = 0x8866;
constexpr GLenum kResultAvailable = 0x8867;

bool HasExtension(std::string_view name)
{
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
        const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && name == e)
            return true;
    }
    return false;
}

template <class F> bool Load(F& fn, const std::string& name)
{
    fn = reinterpret_cast<F>(SDL_GL_GetProcAddress(name.c_str()));
    return fn != nullptr;
}
} // namespace

bool GpuTimer::Init()
{
    m_Available = false;
    m_Generation = GpuContext::Generation();
    const bool es = HasExtension("GL_EXT_disjoint_timer_query");
    m_Desktop = !es && HasExtension("GL_ARB_timer_query");
    if (!es && !m_Desktop)
        return false;
    const char* sfx = es ? "EXT" : "";
    auto name = [&](const char* base) { return std::string(base) + sfx; };
    const bool ok = Load(m_Gen, name("glGenQueries")) && Load(m_Delete, name("glDeleteQueries")) &&
                    Load(m_BeginQuery, name("glBeginQuery")) && Load(m_EndQuery, name("glEndQuery")) &&
                    Load(m_GetUiv, name("glGetQueryObjectuiv")) && Load(m_GetUi64v, name("glGetQueryObjectui64v"));
    if (!ok)
        return false;
    m_Gen(kRing, m_Queries.data());
    m_Pending.fill(false);
    // Clears a disjoint flag left from before our first query.
    GLint disjoint = 0;
    if (es)
        glGetIntegerv(kGpuDisjoint, &disjoint);
    m_Available = true;
    return true;
}

GpuTimer::~GpuTimer()
{
    if (m_Available && GpuContext::IsLive(m_Generation))
        m_Delete(kRing, m_Queries.data());
}

void GpuTimer::Collect()
{
    // Oldest first, so lastMs() ends on the newest finished frame.
    for (int k = 0; k < kRing; ++k) {
        const int i = (m_Next + k) % kRing;
        if (!m_Pending[static_cast<size_t>(i)] || i == m_Open)
            continue;
        GLuint ready = 0;
        m_GetUiv(m_Queries[static_cast<size_t>(i)], kResultAvailable, &ready);
        if (!ready)
            continue;
        uint64_t ns = 0;
        m_GetUi64v(m_Queries[static_cast<size_t>(i)], kResult, &ns);
        m_Pending[static_cast<size_t>(i)] = false;
        GLint disjoint = 0;
        if (!m_Desktop)
            glGetIntegerv(kGpuDisjoint, &disjoint);
        // A disjoint event (power change, clock jump) makes the figure meaningless: dropped.
        if (!disjoint)
            m_LastMs = static_cast<double>(ns) * 1e-6;
    }
}

void GpuTimer::Begin()
{
    if (!m_Available || m_Open >= 0 || !GpuContext::IsLive(m_Generation))
        return;
    Collect();
    // A slot still waiting for its result (the GPU is three frames behind) is given up.
    m_Pending[static_cast<size_t>(m_Next)] = false;
    m_Open = m_Next;
    m_BeginQuery(kTimeElapsed, m_Queries[static_cast<size_t>(m_Open)]);
}

void GpuTimer::End()
{
    if (m_Open < 0)
        return;
    m_EndQuery(kTimeElapsed);
    m_Pending[static_cast<size_t>(m_Open)] = true;
    m_Next = (m_Open + 1) % kRing;
    m_Open = -1;
}

} // namespace Platform
