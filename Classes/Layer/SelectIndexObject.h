#pragma once

#include "Layer/SelectIndex.h"
#include "platform/base/Ref.h"

namespace layer {

/// \brief Payload of "GlobalMenuLayer::sceneChange()": the screen to open and whether to fade.
class SelectIndexObject : public platform::Ref {
public:
    /// Autoreleased.
    static SelectIndexObject* create(SelectIndex index, bool fade);
    static SelectIndexObject* create(SelectIndex index);

    virtual SelectIndex getIndex() const { return index_; }
    virtual void setIndex(SelectIndex index) { index_ = index; }
    virtual bool getFade() const { return fade_; }
    virtual void setFade(bool fade) { fade_ = fade; }

private:
    SelectIndexObject(SelectIndex index, bool fade) : index_(index), fade_(fade) {}

    SelectIndex index_;
    bool fade_;
};

}  // namespace layer
