#pragma once

#include <map>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/scene/SpriteFrame.h"

namespace platform {

/// \brief Sprite frames by name.
///
/// A name never registered falls back to a frame of the whole image file of that name (loaded
/// through the texture cache and then kept under the name).
class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// The frame registered under `name`, else a whole-image frame of the file `name`, else null.
    SpriteFrame* spriteFrameByName(const std::string& name);
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    void removeSpriteFrameByName(const std::string& name);
    /// Drops frames only the cache still holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    std::size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace platform
