#pragma once

#include "platform/scene/Node.h"

namespace platform {

/// \brief The root of a screen: window-sized, positioned by its lower-left corner.
class Scene : public Node {
public:
    static Scene* create();
    const char* getKindName() const override { return "Scene"; }

protected:
    Scene();
};

}  // namespace platform
