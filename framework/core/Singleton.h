#pragma once
// Scene-wide service lookup: the first live T in the loaded scenes, cached until it dies.
// Nothing registers on creation and nothing prevents a second instance.
#include "platform/scene/Find.h"

namespace Ordvane {

template <class T> class Singleton : public Platform::Behaviour {
public:
    static T* Instance()
    {
        if (!s_Instance)
            s_Instance = Platform::FindObjectOfType<T>();
        return s_Instance.get();
    }

private:
    static inline Platform::Ref<T> s_Instance;
};

} // namespace Ordvane
