#pragma once

struct lua_State;

namespace util {

/// \brief The game's classes scripts use, opened as one package on every run: scene.BaseScene
/// (screen geometry, showing or hiding the bars), model.SpriteChara, myui.EmotionIcon,
/// myui.ModalLayer and myui.TabWindow.
class ScriptRunnerBindings {
public:
    /// Declares the classes to the type registry (once per process).
    static void declare();
    static void open(lua_State* L);
};

}  // namespace util
