#pragma once
// The live sets the renderer walks each frame: renderers, lights and cameras that are active
// and enabled. Components add themselves in OnEnable and leave in OnDisable (and on
// destruction), so the frame never searches the scene graph. Main thread only.
#include <algorithm>
#include <vector>

namespace Platform {

class Renderer;
class Light;
class Camera;

class RenderRegistry {
public:
    template <class T> static void Add(std::vector<T*>& list, T* item)
    {
        if (std::find(list.begin(), list.end(), item) == list.end())
            list.push_back(item);
    }
    // Keeps the order of the others (draw order ties and light ties stay stable).
    template <class T> static void Remove(std::vector<T*>& list, T* item)
    {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
    static std::vector<Renderer*>& Renderers() { return s_Renderers; }
    static std::vector<Light*>& Lights() { return s_Lights; }
    static std::vector<Camera*>& Cameras() { return s_Cameras; }
    // Member slots of static batches whose renderers were disabled or destroyed since the
    // batches last looked (StaticBatches empties it every frame).
    static std::vector<int>& LeftBatches() { return s_LeftBatches; }

private:
    static inline std::vector<Renderer*> s_Renderers;
    static inline std::vector<Light*> s_Lights;
    static inline std::vector<Camera*> s_Cameras;
    static inline std::vector<int> s_LeftBatches;
};

} // namespace Platform
