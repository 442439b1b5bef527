/*
 * Writes a node and its whole subtree as indented JSON, depth first, through a single rapidjson
 * writer that appends to one string buffer. Small helpers emit a key together with its value, and
 * writeNode calls itself inside the parent's open "children" array, so the output nests as the
 * tree does. Hidden nodes are written too, marked by their "visible" value.
 */
#include "engine/script/SceneDump.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/text/Label.h"

namespace engine {

namespace {

// Floats are widened to double for writing, which would expose their round-off: 0.1f would print
// as 0.10000000149011612 but comes out as 0.1.
constexpr int kMaxDecimalPlaces = 4;

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void writeString(Writer& out, const char* key, const std::string& value) {
    out.Key(key);
    // The length is passed explicitly, so a zero byte inside the text doesn't cut it short.
    out.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

void writeNumber(Writer& out, const char* key, float value) {
    out.Key(key);
    out.Double(value);
}

void writePair(Writer& out, const char* key, const char* first, float a, const char* second,
               float b) {
    out.Key(key);
    out.StartObject();
    writeNumber(out, first, a);
    writeNumber(out, second, b);
    out.EndObject();
}

// A node's position is given in its parent's space, so the parent does the conversion; without a
// parent it is used unchanged.
Vec2 worldPositionOf(const Node& node) {
    const Node* parent = node.getParent();
    return parent != nullptr ? parent->convertToWorldSpace(node.getPosition()) : node.getPosition();
}

void writeNode(Writer& out, const Node& node) {
    // The writer expects a value after every key and a matching end for every start, so new fields
    // must be added as complete pairs.
    out.StartObject();
    writeString(out, "type", node.getTypeName());
    writeString(out, "name", node.getName());
    out.Key("tag");
    out.Int(node.getTag());
    writePair(out, "position", "x", node.getPositionX(), "y", node.getPositionY());
    const Vec2 world = worldPositionOf(node);
    writePair(out, "worldPosition", "x", world.x, "y", world.y);
    writePair(out, "anchor", "x", node.getAnchorPoint().x, "y", node.getAnchorPoint().y);
    writePair(out, "contentSize", "width", node.getContentSize().width, "height",
              node.getContentSize().height);
    writePair(out, "scale", "x", node.getScaleX(), "y", node.getScaleY());
    writeNumber(out, "rotation", node.getRotation());
    out.Key("visible");
    out.Bool(node.isVisible());
    out.Key("opacity");
    out.Uint(node.getOpacity());
    out.Key("localZOrder");
    out.Int(node.getLocalZOrder());
    writeNumber(out, "globalZOrder", node.getGlobalZOrder());
    if (const auto* label = dynamic_cast<const Label*>(&node)) {
        writeString(out, "text", label->getString());
    }
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        const std::string frameName =
            SpriteFrameCache::getInstance()->getSpriteFrameName(sprite->getSpriteFrame());
        // "spriteFrame" is left out when the cache gives no name, and "text" appears only for
        // labels, so readers must treat both as optional.
        if (!frameName.empty()) {
            writeString(out, "spriteFrame", frameName);
        }
    }
    out.Key("children");
    out.StartArray();
    for (const RefPtr<Node>& child : node.getChildren()) {
        writeNode(out, *child);
    }
    out.EndArray();
    out.EndObject();
}

}  // namespace

std::string dumpNodeTree(const Node& root) {
    rapidjson::StringBuffer buffer;
    Writer out(buffer);
    out.SetIndent(' ', 2);
    out.SetMaxDecimalPlaces(kMaxDecimalPlaces);
    writeNode(out, root);
    return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace engine
