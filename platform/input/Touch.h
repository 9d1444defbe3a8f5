#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace platform {

/// \brief One finger on the screen: its id and its start, previous and current location in world points.
class Touch : public Ref {
public:
    static Touch* create(int id, const Point& location);

    int getID() const { return id_; }
    const Point& getLocation() const { return location_; }
    const Point& getPreviousLocation() const { return previous_; }
    const Point& getStartLocation() const { return start_; }
    Point getDelta() const { return location_ - previous_; }
    /// Moves the finger: the current location becomes the previous one.
    void moveTo(const Point& location);

private:
    Touch(int id, const Point& location) : id_(id), location_(location), previous_(location), start_(location) {}
    int id_;
    Point location_;
    Point previous_;
    Point start_;
};

}  // namespace platform
