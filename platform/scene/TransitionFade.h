#pragma once

#include "platform/scene/TransitionScene.h"

namespace platform {

/// \brief Fades the outgoing scene into a colour during the first half, then the colour out over
/// the incoming scene during the second.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::black());

    const char* getKindName() const override { return "TransitionFade"; }
    std::string getDescription() const override;
    /// The cover colour and its current opacity (0 → 255 → 0).
    const Color3B& getFadeColor() const { return fadeColor_; }
    std::uint8_t getFadeOpacity() const { return fadeOpacity_; }

protected:
    void updateProgress(float progress) override;

private:
    TransitionFade(float duration, Scene* scene, const Color3B& color)
        : TransitionScene(duration, scene), fadeColor_(color) {}
    Color3B fadeColor_;
    std::uint8_t fadeOpacity_ = 0;
};

}  // namespace platform
