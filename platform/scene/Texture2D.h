#pragma once

#include <memory>
#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace platform {

/// \brief An image known by its key (full path) and pixel size; pixels, if any, belong to the renderer.
///
/// Headless, a texture is only its size. A renderer's texture loader attaches its own pixel data
/// through `setRendererData`.
class Texture2D : public Ref {
public:
    static Texture2D* create(const std::string& key, int pixelsWide, int pixelsHigh);

    const std::string& getKey() const { return key_; }
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    void setPixelSize(int wide, int high);
    /// Size in design points: pixels divided by the director's content scale factor.
    Size getContentSize() const;

    void setRendererData(std::shared_ptr<void> data) { rendererData_ = std::move(data); }
    const std::shared_ptr<void>& getRendererData() const { return rendererData_; }

private:
    Texture2D(std::string key, int wide, int high);
    std::string key_;
    int pixelsWide_;
    int pixelsHigh_;
    std::shared_ptr<void> rendererData_;
};

}  // namespace platform
