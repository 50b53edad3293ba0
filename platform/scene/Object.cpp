/*
 * Gives each object a process-unique id and a control block that outlives it while refs remain.
 */
#include "platform/scene/Object.h"

namespace Platform {

namespace {
uint64_t g_NextInstanceId = 1;
}

void detail::DeleteControl(RefControl* c) { delete c; }

Object::Object() : m_Control(new RefControl{this, 1}), m_InstanceId(g_NextInstanceId++) {}

Object::~Object()
{
    m_Control->object = nullptr;
    detail::Release(m_Control);
}

} // namespace Platform
