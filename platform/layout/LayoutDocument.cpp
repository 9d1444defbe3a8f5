/*
 * Turns the text of a layout document into a checked tree of nodes and sequences, or into one
 * error that tells where the text went wrong. The text first becomes a JSON tree, whose syntax
 * faults are given by line and column; the document parser then walks that tree, and its faults
 * are given by a path such as "/root/children/0/size". Small readers check type and range before
 * they convert a value, and they throw a Fault that ends the whole read at the first problem.
 * Loading adds the file access, and the shared variant keeps parsed documents in a cache that is
 * renewed when the file's size or modification time changes.
 */
#include "platform/layout/LayoutDocument.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/files/FileUtils.h"

namespace platform::layout {

using nlohmann::json;

namespace {

/// Carries a content fault out of the recursive reader; never leaves this file.
struct Fault {
    // Path of the offending value from the top of the document; empty for the top itself.
    std::string place;
    std::string message;
};

// Being noreturn lets the readers below test and go on without an else, and lets choice end
// without a return value.
[[noreturn]] void fail(const std::string& place, const std::string& message) {
    throw Fault{place, message};
}

// A place grows by one step per level: key "children" under "/root" and then index 2 give
// "/root/children/2".
std::string keyPlace(const std::string& place, const std::string& key) { return place + "/" + key; }
std::string indexPlace(const std::string& place, std::size_t i) { return place + "/" + std::to_string(i); }

// The integer test has to come before the general number test, because an integer passes both. An
// object is what remains at the end.
const char* typeName(const json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a bool";
    if (j.is_number_integer()) return "an integer";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a text";
    if (j.is_array()) return "an array";
    return "an object";
}

[[noreturn]] void wrongType(const json& j, const std::string& place, const char* wanted) {
    fail(place, std::string("expected ") + wanted + ", found " + typeName(j));
}

void requireObject(const json& j, const std::string& place) {
    if (!j.is_object()) wrongType(j, place, "an object");
}

void requireArray(const json& j, const std::string& place) {
    if (!j.is_array()) wrongType(j, place, "an array");
}

// Turns a misspelt property into an error instead of ignoring it. The caller must have made sure
// that j is an object, since the iterators of other JSON values have no key.
void onlyKeys(const json& j, const std::string& place, const std::set<std::string>& allowed,
              const char* what) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!allowed.count(it.key()))
            fail(keyPlace(place, it.key()), std::string("unknown property \"") + it.key() + "\" for " + what);
}

// The fault names the enclosing object, as the missing key has no place of its own. The result
// refers into the JSON tree and lives as long as that does.
const json& required(const json& obj, const std::string& key, const std::string& place) {
    auto it = obj.find(key);
    if (it == obj.end()) fail(place, "missing property \"" + key + "\"");
    return *it;
}

// Integers are accepted as well, so 3 and 3.0 read alike. The range is tested while the value is
// still a double, because converting one beyond float range is undefined: 1e39 is refused here
// rather than converted.
float number(const json& j, const std::string& place) {
    if (!j.is_number()) wrongType(j, place, "a number");
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) fail(place, "number out of range");
    return static_cast<float>(v);
}

// Takes whole numbers written as such; 2.0 is refused, as JSON for Modern C++ keeps it as a
// floating-point value.
int integer(const json& j, const std::string& place) {
    if (!j.is_number_integer()) wrongType(j, place, "an integer");
    // Large positive values are stored unsigned and need their own branch: read as a signed 64-bit
    // value, 18446744073709551615 would become -1 and pass the range test.
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) fail(place, "integer out of range");
        return static_cast<int>(v);
    }
    auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        fail(place, "integer out of range");
    return static_cast<int>(v);
}

bool boolean(const json& j, const std::string& place) {
    if (!j.is_boolean()) wrongType(j, place, "a bool");
    return j.get<bool>();
}

std::string text(const json& j, const std::string& place) {
    if (!j.is_string()) wrongType(j, place, "a text");
    return j.get<std::string>();
}

// Used where an empty text would be mistaken for an absent property, since names, ids and files
// use an empty string for "not given".
std::string nonEmptyText(const json& j, const std::string& place) {
    std::string s = text(j, place);
    if (s.empty()) fail(place, "must not be empty");
    return s;
}

// Documents name assets relative to the search paths; anything that could leave them is refused.
std::string assetPath(const json& j, const std::string& place) {
    // Two dots count as a step upwards when they fill a whole path segment: "a..b/c.png" passes,
    // while "ui/../c.png" is refused even though it ends below its start. Backslashes are refused
    // wherever they stand.
    std::string s = nonEmptyText(j, place);
    bool escapes = s.front() == '/' || s.find('\\') != std::string::npos || s == ".." ||
                   s.rfind("../", 0) == 0 || s.find("/../") != std::string::npos ||
                   (s.size() >= 3 && s.compare(s.size() - 3, 3, "/..") == 0);
    if (escapes) fail(place, "\"" + s + "\" is not a relative asset path");
    return s;
}

// Guarantees exactly count values, so the callers index the result without a test of their own. A
// wrong length is reported like a wrong type, with the wanted form in the message.
std::vector<float> numbers(const json& j, const std::string& place, std::size_t count, const char* wanted) {
    if (!j.is_array() || j.size() != count) wrongType(j, place, wanted);
    std::vector<float> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(number(j[i], indexPlace(place, i)));
    return out;
}

Point point(const json& j, const std::string& place) {
    auto v = numbers(j, place, 2, "an array of 2 numbers");
    return {v[0], v[1]};
}

// A single number scales both axes: 0.5 gives {0.5, 0.5}, the same as [0.5, 0.5].
Point scaleValue(const json& j, const std::string& place) {
    if (j.is_number()) {
        float s = number(j, place);
        return {s, s};
    }
    return point(j, place);
}

// The origin may be negative; a width or height of 0 is allowed.
Rect rect(const json& j, const std::string& place) {
    auto v = numbers(j, place, 4, "an array of 4 numbers [x, y, width, height]");
    if (v[2] < 0 || v[3] < 0) fail(place, "width and height must not be negative");
    return {v[0], v[1], v[2], v[3]};
}

Size plainSize(const json& j, const std::string& place) {
    auto v = numbers(j, place, 2, "an array of 2 numbers [width, height]");
    if (v[0] < 0 || v[1] < 0) fail(place, "width and height must not be negative");
    return {v[0], v[1]};
}

// Reads through integer, so 12.5 fails for its type and 256 for its range, before the narrowing
// cast could wrap it to 0.
std::uint8_t byte(const json& j, const std::string& place) {
    int v = integer(j, place);
    if (v < 0 || v > 255) fail(place, "must be between 0 and 255");
    return static_cast<std::uint8_t>(v);
}

Color3B color(const json& j, const std::string& place) {
    if (!j.is_array() || j.size() != 3) wrongType(j, place, "an array of 3 integers [r, g, b]");
    return {byte(j[0], indexPlace(place, 0)), byte(j[1], indexPlace(place, 1)), byte(j[2], indexPlace(place, 2))};
}

// Maps a text to the value paired with it, comparing exactly and with case. The list of names
// grows with each miss, so it is complete when the loop ends without a match and can go into the
// message.
template <class E>
E choice(const json& j, const std::string& place, const std::vector<std::pair<const char*, E>>& names) {
    std::string s = text(j, place);
    std::string list;
    for (const auto& [n, e] : names) {
        if (s == n) return e;
        list += list.empty() ? std::string("\"") + n + "\"" : std::string(", \"") + n + "\"";
    }
    fail(place, "unknown value \"" + s + "\" (expected one of " + list + ")");
}

Unit unit(const json& j, const std::string& place) {
    return choice<Unit>(j, place, {{"points", Unit::Points}, {"percent", Unit::Percent}});
}

// The array form leaves units and corner at their defaults, while the object form can set them.
PositionSpec position(const json& j, const std::string& place) {
    PositionSpec p;
    if (j.is_array()) {
        Point pt = point(j, place);
        p.x = pt.x;
        p.y = pt.y;
        return p;
    }
    if (!j.is_object()) wrongType(j, place, "an array [x, y] or a position object");
    onlyKeys(j, place, {"x", "y", "unit", "xUnit", "yUnit", "corner"}, "a position");
    p.x = number(required(j, "x", place), keyPlace(place, "x"));
    p.y = number(required(j, "y", place), keyPlace(place, "y"));
    // The common unit comes first so that the one for a single axis can override it: "unit":
    // "percent" with "yUnit": "points" gives x in percent and y in points.
    if (j.contains("unit")) p.xUnit = p.yUnit = unit(j["unit"], keyPlace(place, "unit"));
    if (j.contains("xUnit")) p.xUnit = unit(j["xUnit"], keyPlace(place, "xUnit"));
    if (j.contains("yUnit")) p.yUnit = unit(j["yUnit"], keyPlace(place, "yUnit"));
    if (j.contains("corner")) {
        using C = std::pair<bool, bool>;
        // The first flag of the pair means measured from the right, the second from the top, so
        // "topLeft" is {false, true}.
        auto c = choice<C>(j["corner"], keyPlace(place, "corner"),
                           {{"bottomLeft", C{false, false}},
                            {"bottomRight", C{true, false}},
                            {"topLeft", C{false, true}},
                            {"topRight", C{true, true}}});
        p.fromRight = c.first;
        p.fromTop = c.second;
    }
    return p;
}

// Works like position, with an array for the plain form and an object for units, where "widthUnit"
// and "heightUnit" override "unit".
SizeSpec sizeSpec(const json& j, const std::string& place) {
    SizeSpec s;
    if (j.is_array()) {
        Size sz = plainSize(j, place);
        s.width = sz.width;
        s.height = sz.height;
        return s;
    }
    if (!j.is_object()) wrongType(j, place, "an array [width, height] or a size object");
    onlyKeys(j, place, {"width", "height", "unit", "widthUnit", "heightUnit"}, "a size");
    s.width = number(required(j, "width", place), keyPlace(place, "width"));
    s.height = number(required(j, "height", place), keyPlace(place, "height"));
    // The array form had this test in plainSize; the object form reads its numbers singly and
    // needs it here.
    if (s.width < 0 || s.height < 0) fail(place, "width and height must not be negative");
    if (j.contains("unit")) s.widthUnit = s.heightUnit = unit(j["unit"], keyPlace(place, "unit"));
    if (j.contains("widthUnit")) s.widthUnit = unit(j["widthUnit"], keyPlace(place, "widthUnit"));
    if (j.contains("heightUnit")) s.heightUnit = unit(j["heightUnit"], keyPlace(place, "heightUnit"));
    return s;
}

BindingTarget target(const json& j, const std::string& place) {
    return choice<BindingTarget>(j, place, {{"owner", BindingTarget::Owner}, {"root", BindingTarget::Root}});
}

// A bare text is short for an object with just a name, and its target keeps the default of
// Binding.
Binding binding(const json& j, const std::string& place) {
    Binding b;
    if (j.is_string()) {
        b.name = nonEmptyText(j, place);
        return b;
    }
    if (!j.is_object()) wrongType(j, place, "a name or an object {\"name\", \"target\"}");
    onlyKeys(j, place, {"name", "target"}, "a binding");
    b.name = nonEmptyText(required(j, "name", place), keyPlace(place, "name"));
    if (j.contains("target")) b.target = target(j["target"], keyPlace(place, "target"));
    return b;
}

const std::vector<std::pair<const char*, ButtonState>> kStates{{"normal", ButtonState::Normal},
                                                                {"highlighted", ButtonState::Highlighted},
                                                                {"disabled", ButtonState::Disabled},
                                                                {"selected", ButtonState::Selected}};

// Wraps the property key in a JSON text so that choice can look it up and list the known states
// when it is wrong.
ButtonState state(const std::string& key, const std::string& place) {
    return choice<ButtonState>(json(key), place, kStates);
}

// The keys are the button states. With files set, the values must be asset paths and therefore not
// empty; otherwise any text will do, also an empty one.
std::map<ButtonState, std::string> textsPerState(const json& j, const std::string& place, bool files) {
    requireObject(j, place);
    std::map<ButtonState, std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string at = keyPlace(place, it.key());
        out[state(it.key(), at)] = files ? assetPath(it.value(), at) : text(it.value(), at);
    }
    return out;
}

const std::vector<std::pair<const char*, ControlEventBits>> kEvents{
    {"touchDown", kTouchDown},         {"dragInside", kDragInside},
    {"dragOutside", kDragOutside},     {"dragEnter", kDragEnter},
    {"dragExit", kDragExit},           {"touchUpInside", kTouchUpInside},
    {"touchUpOutside", kTouchUpOutside}, {"touchCancel", kTouchCancel}};

ControlHandlerBinding controlHandler(const json& j, const std::string& place) {
    requireObject(j, place);
    onlyKeys(j, place, {"name", "target", "events"}, "a control handler");
    ControlHandlerBinding h;
    h.handler.name = nonEmptyText(required(j, "name", place), keyPlace(place, "name"));
    if (j.contains("target")) h.handler.target = target(j["target"], keyPlace(place, "target"));
    if (j.contains("events")) {
        std::string at = keyPlace(place, "events");
        requireArray(j["events"], at);
        // An empty list would leave a mask of 0 and so a handler bound to no event; leaving
        // "events" out keeps the default mask instead.
        if (j["events"].empty()) fail(at, "a handler needs at least one event");
        // Clears the default mask before the listed bits are joined in, or the default events
        // would stay bound too. An event listed twice changes nothing.
        h.events = 0;
        for (std::size_t i = 0; i < j["events"].size(); ++i)
            h.events |= choice<ControlEventBits>(j["events"][i], indexPlace(at, i), kEvents);
    }
    return h;
}

// The declared type picks the reader and the value has to agree with it: "float" takes 3, while
// "int" refuses 3.0 and "bool" refuses 1.
CustomProperty customProperty(const json& j, const std::string& place) {
    requireObject(j, place);
    onlyKeys(j, place, {"name", "type", "value"}, "a custom property");
    CustomProperty p;
    p.place = place;
    p.name = nonEmptyText(required(j, "name", place), keyPlace(place, "name"));
    enum class T { Int, Float, Bool, Text };
    T type = choice<T>(required(j, "type", place), keyPlace(place, "type"),
                       {{"int", T::Int}, {"float", T::Float}, {"bool", T::Bool}, {"text", T::Text}});
    const json& v = required(j, "value", place);
    std::string at = keyPlace(place, "value");
    switch (type) {
        case T::Int: p.value = integer(v, at); break;
        case T::Float: p.value = number(v, at); break;
        case T::Bool: p.value = boolean(v, at); break;
        case T::Text: p.value = text(v, at); break;
    }
    return p;
}

// Keys that a node may carry whatever its kind, except that a SubDocument loses "children" and has
// its "class" refused when the node is read.
const std::set<std::string> kCommonKeys{"kind",  "class",   "id",     "member", "position",
                                        "anchor", "size",   "scale",  "rotation", "visible",
                                        "zOrder", "tag",    "color",  "opacity", "customProperties",
                                        "children"};

// Keys allowed in addition to the common ones. A new property needs an entry here as well as a
// line in DocumentParser::node, since onlyKeys refuses it before it could be read.
std::set<std::string> kindKeys(NodeKind kind) {
    switch (kind) {
        case NodeKind::Sprite: return {"file", "frame", "textureRect"};
        case NodeKind::NineSliceSprite: return {"file", "capInsets", "preferredSize"};
        case NodeKind::TtfLabel: return {"text", "font", "fontSize", "dimensions", "hAlign", "vAlign"};
        case NodeKind::BitmapLabel: return {"text", "font"};
        case NodeKind::MenuItem: return {"images", "handler", "enabled"};
        case NodeKind::Button:
            return {"titles", "titleColors", "backgrounds", "font", "fontSize", "preferredSize", "enabled", "handlers"};
        case NodeKind::ProgressBar: return {"file", "barType", "midpoint", "barChangeRate", "percentage"};
        case NodeKind::ParticleSystem: return {"file"};
        case NodeKind::ScrollView: return {"viewSize", "direction", "bounces", "minScale", "maxScale", "container"};
        case NodeKind::SubDocument: return {"file"};
        default: return {};
    }
}

TrackProperty trackProperty(const json& j, const std::string& place) {
    return choice<TrackProperty>(j, place,
                                 {{"position", TrackProperty::Position},
                                  {"scale", TrackProperty::Scale},
                                  {"rotation", TrackProperty::Rotation},
                                  {"opacity", TrackProperty::Opacity},
                                  {"color", TrackProperty::Color},
                                  {"visible", TrackProperty::Visible},
                                  {"spriteFrame", TrackProperty::SpriteFrame}});
}

Easing easing(const json& j, const std::string& place) {
    return choice<Easing>(j, place,
                          {{"linear", Easing::Linear},
                           {"instant", Easing::Instant},
                           {"easeIn", Easing::EaseIn},
                           {"easeOut", Easing::EaseOut},
                           {"easeInOut", Easing::EaseInOut},
                           {"backOut", Easing::BackOut},
                           {"elasticOut", Easing::ElasticOut}});
}

// Fills just the fields that the property uses and leaves the others at their defaults. Rotation
// and opacity are single numbers and travel in x.
KeyValue keyValue(TrackProperty property, const json& j, const std::string& place) {
    KeyValue v;
    switch (property) {
        case TrackProperty::Position: {
            Point p = point(j, place);
            v.x = p.x;
            v.y = p.y;
            break;
        }
        case TrackProperty::Scale: {
            Point p = scaleValue(j, place);
            v.x = p.x;
            v.y = p.y;
            break;
        }
        case TrackProperty::Rotation: v.x = number(j, place); break;
        // Checked as an integer from 0 to 255, although x then holds it as it holds a rotation.
        case TrackProperty::Opacity: v.x = byte(j, place); break;
        case TrackProperty::Color: v.color = color(j, place); break;
        case TrackProperty::Visible: v.flag = boolean(j, place); break;
        case TrackProperty::SpriteFrame: v.frame = nonEmptyText(j, place); break;
    }
    return v;
}

}  // namespace

/// \brief Turns a parsed JSON tree into a checked `LayoutDocument`.
class DocumentParser {
public:
    // Ids, sequence names and depth gather during a read and are not reset, so each parser serves
    // one document.
    explicit DocumentParser(LayoutDocument& doc) : doc_(doc) {}

    void read(const json& top) {
        requireObject(top, "");
        onlyKeys(top, "", {"format", "root", "sequences", "autoPlay"}, "a document");
        // A document without "format" is read as the one format known here.
        if (top.contains("format")) {
            int format = integer(top["format"], "/format");
            if (format != 1) fail("/format", "unsupported format " + std::to_string(format));
        }
        // The nodes come before the sequences because reading them fills ids_, in which the tracks
        // look up the nodes they animate.
        doc_.root_ = node(required(top, "root", ""), "/root");
        if (top.contains("sequences")) {
            const json& seqs = top["sequences"];
            requireArray(seqs, "/sequences");
            for (std::size_t i = 0; i < seqs.size(); ++i) doc_.sequences_.push_back(sequence(seqs[i], indexPlace("/sequences", i)));
        }
        // Checked after all sequences are read, so a sequence may name one defined later, or
        // itself, as its next. An empty name means there is none.
        for (std::size_t i = 0; i < doc_.sequences_.size(); ++i) {
            const Sequence& s = doc_.sequences_[i];
            if (!s.next.empty() && !sequenceNames_.count(s.next))
                fail(indexPlace("/sequences", i) + "/next", "no sequence named \"" + s.next + "\"");
        }
        if (top.contains("autoPlay")) {
            doc_.autoPlay_ = nonEmptyText(top["autoPlay"], "/autoPlay");
            if (!sequenceNames_.count(doc_.autoPlay_)) fail("/autoPlay", "no sequence named \"" + doc_.autoPlay_ + "\"");
        }
    }

private:
    // Deeper trees than this are taken for a broken document; the limit also keeps the reader's
    // recursion far from the stack's end.
    static constexpr int kMaxDepth = 64;

    // Reads one node and, through "container" and "children", the whole tree below it. Faults in
    // values are found in the order of the reads here, after unknown keys have been refused.
    NodeDescription node(const json& j, const std::string& place) {
        requireObject(j, place);
        // The root is level 1, so 64 levels pass and a node on the 65th fails. A container counts
        // as a level like a child.
        if (++depth_ > kMaxDepth) fail(place, "nodes nested deeper than " + std::to_string(kMaxDepth) + " levels");
        // Lowers the depth on each way out after this point, also when a Fault passes through, so
        // that siblings do not add up as if they were nested.
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{depth_};
        NodeDescription n;
        n.place = place;
        std::string kindName = nonEmptyText(required(j, "kind", place), keyPlace(place, "kind"));
        auto kind = NodeKinds::fromName(kindName);
        if (!kind) fail(keyPlace(place, "kind"), "unknown node kind \"" + kindName + "\"");
        n.kind = *kind;
        // The allowed set depends on the kind. This is why the reads below can test for a key
        // without asking for the kind again: a "fontSize" on a sprite has already failed.
        std::set<std::string> allowed = kCommonKeys;
        for (const auto& k : kindKeys(n.kind)) allowed.insert(k);
        // The tree below a sub-document comes from its own file, so it takes no children here.
        if (n.kind == NodeKind::SubDocument) allowed.erase("children");
        onlyKeys(j, place, allowed, (std::string("a ") + kindName + " node").c_str());

        auto at = [&](const char* key) { return keyPlace(place, key); };
        auto has = [&](const char* key) { return j.contains(key); };
        if (has("class")) {
            n.className = nonEmptyText(j["class"], at("class"));
            // The key is in the common set and passes onlyKeys, so it is refused here with its own
            // message.
            if (n.kind == NodeKind::SubDocument) fail(at("class"), "a SubDocument takes no class");
        }
        if (has("id")) {
            n.id = nonEmptyText(j["id"], at("id"));
            // Ids must be unique within the document because tracks find their node by id. The
            // kind is stored along with it for the check on sprite frames in track.
            if (!ids_.insert({n.id, n.kind}).second) fail(at("id"), "id \"" + n.id + "\" is used twice");
        }
        if (has("member")) n.member = binding(j["member"], at("member"));
        if (has("position")) n.position = position(j["position"], at("position"));
        if (has("anchor")) n.anchor = point(j["anchor"], at("anchor"));
        if (has("size")) n.size = sizeSpec(j["size"], at("size"));
        if (has("scale")) n.scale = scaleValue(j["scale"], at("scale"));
        if (has("rotation")) n.rotation = number(j["rotation"], at("rotation"));
        if (has("visible")) n.visible = boolean(j["visible"], at("visible"));
        if (has("zOrder")) n.zOrder = integer(j["zOrder"], at("zOrder"));
        if (has("tag")) n.tag = integer(j["tag"], at("tag"));
        if (has("color")) n.color = color(j["color"], at("color"));
        if (has("opacity")) n.opacity = byte(j["opacity"], at("opacity"));
        if (has("customProperties")) {
            requireArray(j["customProperties"], at("customProperties"));
            // Names are compared after reading, so a second property of the same name fails even
            // when its type differs.
            std::set<std::string> names;
            for (std::size_t i = 0; i < j["customProperties"].size(); ++i) {
                n.customProperties.push_back(customProperty(j["customProperties"][i], indexPlace(at("customProperties"), i)));
                if (!names.insert(n.customProperties.back().name).second)
                    fail(indexPlace(at("customProperties"), i), "custom property \"" + n.customProperties.back().name + "\" is set twice");
            }
        }

        if (has("file")) n.file = assetPath(j["file"], at("file"));
        if (has("frame")) n.frame = nonEmptyText(j["frame"], at("frame"));
        // Only a Sprite may have "frame", so other kinds with a "file" cannot fail here. A sprite
        // with neither is accepted.
        if (!n.file.empty() && !n.frame.empty()) fail(place, "a sprite takes either \"file\" or \"frame\", not both");
        if (has("textureRect")) {
            n.textureRect = rect(j["textureRect"], at("textureRect"));
            // Relies on "file" having been read above. A sprite with a "frame" ends here too,
            // since it cannot have a file as well.
            if (n.file.empty()) fail(at("textureRect"), "a texture rectangle needs a \"file\"");
        }
        // assetPath refuses an empty text, so an empty file means the key was missing. The other
        // kinds may leave it out.
        if (n.kind == NodeKind::SubDocument && n.file.empty()) fail(place, "missing property \"file\"");
        if (has("capInsets")) n.capInsets = rect(j["capInsets"], at("capInsets"));
        if (has("preferredSize")) n.preferredSize = sizeSpec(j["preferredSize"], at("preferredSize"));
        if (has("text")) n.text = text(j["text"], at("text"));
        if (has("font")) n.font = assetPath(j["font"], at("font"));
        if (has("fontSize")) {
            // The optional stays empty when the key is missing, which keeps "not given" apart from
            // a given value.
            n.fontSize = number(j["fontSize"], at("fontSize"));
            if (*n.fontSize <= 0) fail(at("fontSize"), "must be greater than 0");
        }
        if (has("dimensions")) n.dimensions = plainSize(j["dimensions"], at("dimensions"));
        if (has("hAlign"))
            n.hAlign = choice<HAlign>(j["hAlign"], at("hAlign"),
                                      {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}});
        if (has("vAlign"))
            n.vAlign = choice<VAlign>(j["vAlign"], at("vAlign"),
                                      {{"top", VAlign::Top}, {"center", VAlign::Center}, {"bottom", VAlign::Bottom}});
        // The last argument tells whether the texts are files: images and backgrounds are, titles
        // are not.
        if (has("images")) n.images = textsPerState(j["images"], at("images"), true);
        if (has("handler")) n.menuHandler = binding(j["handler"], at("handler"));
        if (has("titles")) n.titles = textsPerState(j["titles"], at("titles"), false);
        if (has("backgrounds")) n.backgrounds = textsPerState(j["backgrounds"], at("backgrounds"), true);
        if (has("titleColors")) {
            requireObject(j["titleColors"], at("titleColors"));
            for (auto it = j["titleColors"].begin(); it != j["titleColors"].end(); ++it) {
                std::string p = keyPlace(at("titleColors"), it.key());
                // The same place serves both readers, so a wrong state name and a wrong colour are
                // both reported at the state's key.
                n.titleColors[state(it.key(), p)] = color(it.value(), p);
            }
        }
        if (has("handlers")) {
            requireArray(j["handlers"], at("handlers"));
            for (std::size_t i = 0; i < j["handlers"].size(); ++i)
                n.controlHandlers.push_back(controlHandler(j["handlers"][i], indexPlace(at("handlers"), i)));
        }
        if (has("enabled")) n.enabled = boolean(j["enabled"], at("enabled"));
        if (has("barType"))
            n.barType = choice<BarType>(j["barType"], at("barType"), {{"bar", BarType::Bar}, {"radial", BarType::Radial}});
        if (has("midpoint")) n.midpoint = point(j["midpoint"], at("midpoint"));
        if (has("barChangeRate")) n.barChangeRate = point(j["barChangeRate"], at("barChangeRate"));
        if (has("percentage")) {
            // Both ends are allowed: 0 and 100 pass, 100.5 fails.
            n.percentage = number(j["percentage"], at("percentage"));
            if (*n.percentage < 0 || *n.percentage > 100) fail(at("percentage"), "must be between 0 and 100");
        }
        if (has("viewSize")) n.viewSize = sizeSpec(j["viewSize"], at("viewSize"));
        if (has("direction"))
            n.direction = choice<ScrollDirection>(j["direction"], at("direction"),
                                                  {{"horizontal", ScrollDirection::Horizontal},
                                                   {"vertical", ScrollDirection::Vertical},
                                                   {"both", ScrollDirection::Both}});
        if (has("bounces")) n.bounces = boolean(j["bounces"], at("bounces"));
        if (has("minScale")) n.minScale = number(j["minScale"], at("minScale"));
        // Given alone, minScale 0.5 passes as 0.5 <= 1, but minScale 2 fails because the maximum
        // counts as 1; maxScale 0.5 alone fails because the minimum does.
        if (has("maxScale")) n.maxScale = number(j["maxScale"], at("maxScale"));
        // A limit not given keeps the scroll view's default of 1, so one given alone is held
        // against that.
        if ((n.minScale || n.maxScale) && (n.minScale.value_or(1) <= 0 || n.minScale.value_or(1) > n.maxScale.value_or(1)))
            fail(place, "zoom limits need 0 < minScale <= maxScale (each 1 when not given)");
        // The vector holds at most one node here; it stands in for an optional member of the type
        // being defined. The container is a full node with its own kind and children.
        if (has("container")) n.container.push_back(node(j["container"], at("container")));
        if (has("children")) {
            requireArray(j["children"], at("children"));
            // Keeps the document's order of the children.
            for (std::size_t i = 0; i < j["children"].size(); ++i)
                n.children.push_back(node(j["children"][i], indexPlace(at("children"), i)));
        }
        return n;
    }

    // The duration has to be read before the tracks and callbacks, as their times are checked
    // against it. A duration of 0 is allowed and leaves 0 as the one valid time.
    Sequence sequence(const json& j, const std::string& place) {
        requireObject(j, place);
        onlyKeys(j, place, {"name", "duration", "next", "tracks", "callbacks"}, "a sequence");
        Sequence s;
        s.name = nonEmptyText(required(j, "name", place), keyPlace(place, "name"));
        // The name is recorded at once, which both finds duplicates and supplies the set that
        // "next" and "autoPlay" are checked against.
        if (!sequenceNames_.insert(s.name).second) fail(keyPlace(place, "name"), "sequence \"" + s.name + "\" is defined twice");
        s.duration = number(required(j, "duration", place), keyPlace(place, "duration"));
        if (s.duration < 0) fail(keyPlace(place, "duration"), "must not be negative");
        if (j.contains("next")) s.next = nonEmptyText(j["next"], keyPlace(place, "next"));
        if (j.contains("tracks")) {
            std::string at = keyPlace(place, "tracks");
            requireArray(j["tracks"], at);
            // One node may have a position track and a scale track, but not two position tracks,
            // which would compete for the same value.
            std::set<std::pair<std::string, TrackProperty>> seen;
            for (std::size_t i = 0; i < j["tracks"].size(); ++i) {
                s.tracks.push_back(track(j["tracks"][i], indexPlace(at, i), s.duration));
                if (!seen.insert({s.tracks.back().nodeId, s.tracks.back().property}).second)
                    fail(indexPlace(at, i), "a second track for the same node and property");
            }
        }
        // Callbacks may be listed in any order of time and are sorted below, whereas the keyframes
        // of a track must already be in order.
        if (j.contains("callbacks")) {
            std::string at = keyPlace(place, "callbacks");
            requireArray(j["callbacks"], at);
            for (std::size_t i = 0; i < j["callbacks"].size(); ++i) {
                const json& c = j["callbacks"][i];
                std::string cp = indexPlace(at, i);
                requireObject(c, cp);
                onlyKeys(c, cp, {"time", "name", "target"}, "a callback");
                CallbackKey key;
                key.time = time(required(c, "time", cp), keyPlace(cp, "time"), s.duration);
                key.function.name = nonEmptyText(required(c, "name", cp), keyPlace(cp, "name"));
                // A callback without a target keeps the default, as in binding.
                if (c.contains("target")) key.function.target = target(c["target"], keyPlace(cp, "target"));
                s.callbacks.push_back(key);
            }
            // Callbacks at one time fire in document order.
            std::stable_sort(s.callbacks.begin(), s.callbacks.end(),
                             [](const CallbackKey& a, const CallbackKey& b) { return a.time < b.time; });
        }
        return s;
    }

    // Needs the node tree to have been read, as it resolves the node's id in ids_.
    Track track(const json& j, const std::string& place, float duration) {
        requireObject(j, place);
        onlyKeys(j, place, {"node", "property", "keyframes"}, "a track");
        Track t;
        t.nodeId = nonEmptyText(required(j, "node", place), keyPlace(place, "node"));
        auto id = ids_.find(t.nodeId);
        if (id == ids_.end()) fail(keyPlace(place, "node"), "no node with id \"" + t.nodeId + "\"");
        t.property = trackProperty(required(j, "property", place), keyPlace(place, "property"));
        // Judged by the kind stored with the id; the node's class plays no part.
        if (t.property == TrackProperty::SpriteFrame && !NodeKinds::satisfies(id->second, "Sprite"))
            fail(keyPlace(place, "property"), "sprite frames can only be animated on a Sprite");
        const json& keys = required(j, "keyframes", place);
        std::string at = keyPlace(place, "keyframes");
        requireArray(keys, at);
        if (keys.empty()) fail(at, "a track needs at least one keyframe");
        for (std::size_t i = 0; i < keys.size(); ++i) {
            std::string kp = indexPlace(at, i);
            requireObject(keys[i], kp);
            onlyKeys(keys[i], kp, {"time", "value", "easing", "rate"}, "a keyframe");
            Keyframe k;
            k.time = time(required(keys[i], "time", kp), keyPlace(kp, "time"), duration);
            // Equal times pass, so two keyframes may share a time and stay in document order.
            if (!t.keyframes.empty() && k.time < t.keyframes.back().time)
                fail(keyPlace(kp, "time"), "keyframes must be in time order");
            k.value = keyValue(t.property, required(keys[i], "value", kp), keyPlace(kp, "value"));
            // A given easing is checked even on a track that then replaces it, so a misspelt name
            // fails there as well.
            if (keys[i].contains("easing")) k.easing = easing(keys[i]["easing"], keyPlace(kp, "easing"));
            // A flag or a frame name has no values in between, so these two properties are made to
            // switch at once whatever the document says.
            if (t.property == TrackProperty::Visible || t.property == TrackProperty::SpriteFrame)
                k.easing = Easing::Instant;
            // A given rate wins over the default for any easing. An elastic keyframe without one
            // gets 0.3, while the others keep the default of Keyframe.
            if (keys[i].contains("rate")) {
                k.rate = number(keys[i]["rate"], keyPlace(kp, "rate"));
                if (k.rate <= 0) fail(keyPlace(kp, "rate"), "must be greater than 0");
            } else if (k.easing == Easing::ElasticOut) {
                k.rate = 0.3f;
            }
            t.keyframes.push_back(k);
        }
        return t;
    }

    // Both ends are included: with a duration of 2, the times 0 and 2 pass and 2.1 fails. Time and
    // duration go through the same conversion to float, so a time written like the duration
    // compares equal to it.
    float time(const json& j, const std::string& place, float duration) {
        float t = number(j, place);
        if (t < 0 || t > duration) fail(place, "time outside the sequence (0 to its duration)");
        return t;
    }

    LayoutDocument& doc_;
    // Ids of the nodes read so far, with the kind of each.
    std::map<std::string, NodeKind> ids_;
    // Names of the sequences read so far.
    std::set<std::string> sequenceNames_;
    // Number of nodes now open on the recursion path, not the number read.
    int depth_ = 0;
};

namespace {

/// Builds the JSON tree and keeps where the text went wrong, for every kind of fault the JSON
/// library knows (bad syntax, bad UTF-8, numbers beyond double range), without throwing.
class PlacingJsonParser : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    // The second argument turns exceptions off in the base class, so faults arrive through
    // parse_error. The base belongs to the library's detail namespace and may change with an
    // upgrade.
    explicit PlacingJsonParser(json& result) : json_sax_dom_parser(result, false) {}

    // Hides the base's function of the same name rather than overriding a virtual one; it is
    // reached because sax_parse is a template on the handler's type. Returning false ends the
    // parsing.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
        failed_ = true;
        // A number too large is reported after its last character; point at its first one.
        at_ = ex.id == 406 && position > token.size() ? position - token.size() + 1 : position;
        return false;
    }

    bool failed() const { return failed_; }
    // Counts bytes from 1, as lineAndColumn expects.
    std::size_t at() const { return at_; }

private:
    bool failed_ = false;
    std::size_t at_ = 0;
};

std::string lineAndColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::optional<LayoutDocument> LayoutDocument::parse(const std::string& text, const std::string& name,
                                                    LayoutError& error) {
    // Set on success too, so the error then holds the document's name with an empty place and
    // message; the return value tells whether the read worked.
    error = LayoutError{name, "", ""};
    json top;
    PlacingJsonParser reader(top);
    bool parsed = false;
    try {
        parsed = json::sax_parse(text, &reader) && !reader.failed();
    } catch (const json::exception&) {
        parsed = false;
    }
    if (!parsed) {
        // Without a recorded position the end of the text is given.
        error.place = lineAndColumn(text, reader.failed() ? reader.at() : text.size());
        error.message = "malformed JSON";
        return std::nullopt;
    }
    LayoutDocument doc;
    doc.name_ = name;
    try {
        // The parser fills a local document, so a read that fails half-way leaves nothing behind
        // for the caller.
        DocumentParser(doc).read(top);
    } catch (const Fault& f) {
        // The top of the document has an empty place, which is shown as "/".
        error.place = f.place.empty() ? "/" : f.place;
        error.message = f.message;
        return std::nullopt;
    } catch (const json::exception& e) {
        // The checks above read only what they have tested; this is a last guard, not a path.
        error.place = "/";
        error.message = std::string("unreadable document (") + e.what() + ")";
        return std::nullopt;
    }
    return doc;
}

// Looks for a dot in the last path segment: "ui/Panel" becomes "ui/Panel.json", "ui.v2/Panel" gets
// the extension too, and "Panel.v2" is taken to have one already.
std::string LayoutDocument::withExtension(const std::string& path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return path;
    return path + ".json";
}

// Reads and parses anew on each call. The name with its extension goes into the document and its
// errors, not the full path.
std::optional<LayoutDocument> LayoutDocument::load(const std::string& path, LayoutError& error) {
    std::string file = withExtension(path);
    auto data = FileUtils::shared().getDataFromFile(file);
    if (!data) {
        error = LayoutError{file, "", "no such layout document"};
        return std::nullopt;
    }
    return parse(*data, file, error);
}

namespace {
// Size and modification time stand for the content the document was parsed from; an entry is used
// while both still match the file.
struct CachedDocument {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    std::shared_ptr<const LayoutDocument> document;
};

// The map is created on first use and never destroyed, so it stays usable while other static
// objects are being torn down. It has no lock, so its users must not run at the same time.
std::unordered_map<std::string, CachedDocument>& documentCache() {
    static auto* cache = new std::unordered_map<std::string, CachedDocument>();
    return *cache;
}
}  // namespace

std::shared_ptr<const LayoutDocument> LayoutDocument::loadShared(const std::string& path, LayoutError& error) {
    const std::string file = withExtension(path);
    // The full path is the key, so one file asked for with and without its extension shares an
    // entry.
    const std::string full = FileUtils::shared().fullPathForFilename(file);
    std::error_code ec;
    const auto size = std::filesystem::file_size(full, ec);
    // Asked only when the size was found: a successful second call would clear ec and hide the
    // first failure.
    const auto modified = ec ? std::filesystem::file_time_type() : std::filesystem::last_write_time(full, ec);
    auto& cache = documentCache();
    // ec may come from either call. A file whose size or time cannot be had is still loaded below,
    // but neither looked up in the cache nor stored. On a hit, error is left untouched.
    if (!ec) {
        auto found = cache.find(full);
        if (found != cache.end() && found->second.size == size && found->second.modified == modified)
            return found->second.document;
    }
    auto parsed = load(path, error);
    if (!parsed) {
        // Drops the entry of a file that has since become unreadable, so its former document is no
        // longer kept here; those who hold it keep it.
        cache.erase(full);
        return nullptr;
    }
    auto document = std::make_shared<const LayoutDocument>(std::move(*parsed));
    // Size and time were taken before the file was read. If it changes in between, the entry
    // carries the old values and the next call normally reads it again.
    if (!ec) cache[full] = CachedDocument{size, modified, document};
    return document;
}

// Frees the documents that nobody else holds; the others live on with their holders.
void LayoutDocument::clearCache() { documentCache().clear(); }

// Names are unique after parsing, so the first match is the one. The pointer refers into this
// document and must not outlive it; null means there is no such sequence.
const Sequence* LayoutDocument::findSequence(const std::string& name) const {
    for (const auto& s : sequences_)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace platform::layout
