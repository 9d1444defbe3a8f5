/*
 * Builds sound effect payloads; the shorter create() overloads fill in gain 1 and loop 0, which
 * means no looping, and end in the four-argument one.
 */
#include "Manager/SoundEffectParam.h"

#include <utility>

namespace manager {

SoundEffectParam::SoundEffectParam(std::string path, float pitch, float gain, float loop)
    : path_(std::move(path)), pitch_(pitch), gain_(gain), loop_(loop) {}

SoundEffectParam* SoundEffectParam::create(const std::string& path, float pitch, float gain,
                                           float loop) {
    auto* param = new SoundEffectParam(path, pitch, gain, loop);
    // The caller owns no reference, so keeping the object for later needs a retain.
    param->autorelease();
    return param;
}

SoundEffectParam* SoundEffectParam::create(const std::string& path, float pitch, float gain) {
    return create(path, pitch, gain, 0.0f);
}

SoundEffectParam* SoundEffectParam::create(const std::string& path, float pitch) {
    return create(path, pitch, 1.0f, 0.0f);
}

}  // namespace manager
