#pragma once

#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/layout/NodeDescription.h"

namespace platform::layout {

enum class TrackProperty { Position, Scale, Rotation, Opacity, Color, Visible, SpriteFrame };
enum class Easing { Linear, Instant, EaseIn, EaseOut, EaseInOut, BackOut, ElasticOut };

/// A keyframe value; which fields count depends on the track's property.
struct KeyValue {
    float x = 0;  // position x, scale x, rotation, opacity
    float y = 0;  // position y, scale y
    Color3B color;
    bool flag = false;
    std::string frame;
};

struct Keyframe {
    float time = 0;
    KeyValue value;
    Easing easing = Easing::Linear;  // of the way from this keyframe to the next
    float rate = 2;                  // power of the ease curves, period of the elastic one
};

struct Track {
    std::string nodeId;
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keyframes;  // sorted by time
};

struct CallbackKey {
    float time = 0;
    Binding function;
};

/// \brief A named sequence of a document: property tracks of keyframes and callback keyframes.
struct Sequence {
    std::string name;
    float duration = 0;
    std::string next;  // run when this one completes (itself for a loop)
    std::vector<Track> tracks;
    std::vector<CallbackKey> callbacks;  // sorted by time
};

}  // namespace platform::layout
