#pragma once

#include <string>

#include "platform/base/Ref.h"

namespace manager {

/// \brief Payload of "se_start" for an effect played with its own pitch, gain and loop.
class SoundEffectParam : public platform::Ref {
public:
    /// Autoreleased; `loop` is a float because any value other than 0 means loop.
    static SoundEffectParam* create(const std::string& path, float pitch, float gain, float loop);
    static SoundEffectParam* create(const std::string& path, float pitch, float gain);
    static SoundEffectParam* create(const std::string& path, float pitch);

    const std::string& getPath() const { return path_; }
    float getPitch() const { return pitch_; }
    float getGain() const { return gain_; }
    float getLoop() const { return loop_; }
    bool isLoop() const { return loop_ != 0.0f; }

private:
    SoundEffectParam(std::string path, float pitch, float gain, float loop);

    std::string path_;
    float pitch_;
    float gain_;
    float loop_;
};

}  // namespace manager
