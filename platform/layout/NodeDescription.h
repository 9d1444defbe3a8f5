#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/layout/NodeKind.h"

namespace platform::layout {

/// Whom a binding goes to: the object that loads the document, or the document's root node.
enum class BindingTarget { Owner, Root };

struct Binding {
    std::string name;
    BindingTarget target = BindingTarget::Owner;
};

/// Control events as bits; a handler is bound to a mask of them.
enum ControlEventBits : std::uint32_t {
    kTouchDown = 1,
    kDragInside = 2,
    kDragOutside = 4,
    kDragEnter = 8,
    kDragExit = 16,
    kTouchUpInside = 32,
    kTouchUpOutside = 64,
    kTouchCancel = 128,
};

struct ControlHandlerBinding {
    Binding handler;
    std::uint32_t events = kTouchUpInside;
};

/// A custom property value: int, float, bool or text.
using CustomValue = std::variant<int, float, bool, std::string>;

struct CustomProperty {
    std::string name;
    CustomValue value;
    std::string place;
};

enum class Unit { Points, Percent };

/// A position measured from a corner of the parent, in points or in percent of the parent's size.
struct PositionSpec {
    float x = 0;
    float y = 0;
    Unit xUnit = Unit::Points;
    Unit yUnit = Unit::Points;
    bool fromRight = false;
    bool fromTop = false;

    Point resolve(const Size& parent) const;
};

struct SizeSpec {
    float width = 0;
    float height = 0;
    Unit widthUnit = Unit::Points;
    Unit heightUnit = Unit::Points;

    Size resolve(const Size& parent) const;
};

enum class ButtonState { Normal, Highlighted, Disabled, Selected };

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };
enum class ScrollDirection { Horizontal, Vertical, Both };
enum class BarType { Bar, Radial };

/// \brief One node of a document as read: common properties, kind-specific ones, children.
struct NodeDescription {
    NodeKind kind = NodeKind::Node;
    std::string className;  // registered custom class; empty for a plain kind
    std::string id;         // for sequence tracks
    std::optional<Binding> member;
    std::string place;      // JSON pointer of this node

    std::optional<PositionSpec> position;
    std::optional<Point> anchor;
    std::optional<SizeSpec> size;
    std::optional<Point> scale;
    std::optional<float> rotation;
    std::optional<bool> visible;
    std::optional<int> zOrder;
    std::optional<int> tag;
    std::optional<Color3B> color;
    std::optional<int> opacity;
    std::vector<CustomProperty> customProperties;

    // Kind-specific; which ones a kind accepts is checked when the document is read.
    std::string file;  // Sprite, NineSliceSprite, ParticleSystem, ProgressBar sprite, SubDocument
    std::string frame;
    std::optional<Rect> textureRect;
    std::optional<Rect> capInsets;
    std::optional<SizeSpec> preferredSize;
    std::string text;
    std::string font;
    std::optional<float> fontSize;
    std::optional<Size> dimensions;
    std::optional<HAlign> hAlign;
    std::optional<VAlign> vAlign;
    std::map<ButtonState, std::string> images;       // MenuItem
    std::optional<Binding> menuHandler;              // MenuItem
    std::map<ButtonState, std::string> titles;       // Button
    std::map<ButtonState, Color3B> titleColors;      // Button
    std::map<ButtonState, std::string> backgrounds;  // Button
    std::vector<ControlHandlerBinding> controlHandlers;
    std::optional<bool> enabled;
    std::optional<BarType> barType;
    std::optional<Point> midpoint;
    std::optional<Point> barChangeRate;
    std::optional<float> percentage;
    std::optional<SizeSpec> viewSize;
    std::optional<ScrollDirection> direction;
    std::optional<bool> bounces;
    std::optional<float> minScale;
    std::optional<float> maxScale;

    std::vector<NodeDescription> container;  // ScrollView: none or one
    std::vector<NodeDescription> children;
};

}  // namespace platform::layout
