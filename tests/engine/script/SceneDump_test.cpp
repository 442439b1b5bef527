/*
 * Checks the JSON text that describes a node tree by parsing it again and reading single fields.
 * The main test gives a sprite a distinct value for nearly every property, nests it under a moved
 * and scaled holder, and compares the entries with what was set. Fields that depend on the type,
 * such as a label's text or a sprite's frame name, are also checked for absence where they do not
 * apply.
 */
#include "engine/script/SceneDump.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "tests/engine/HeadlessDirectorTest.h"

namespace engine {
namespace {

class SceneDumpTest : public HeadlessDirectorTest {
  protected:
    rapidjson::Document parse(const Node& root) {
        rapidjson::Document document;
        document.Parse(dumpNodeTree(root).c_str());
        EXPECT_FALSE(document.HasParseError());
        return document;
    }
};

// The fatal check ends this helper but not the calling test, and it keeps a missing key from being
// indexed below. The trace adds the key to failure messages, as many calls share these lines.
void expectPair(const rapidjson::Value& node, const char* key, const char* a, double x,
                const char* b, double y) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(node.HasMember(key));
    EXPECT_NEAR(node[key][a].GetDouble(), x, 1e-3);
    EXPECT_NEAR(node[key][b].GetDouble(), y, 1e-3);
}

TEST_F(SceneDumpTest, EveryNodeCarriesItsPlaceLookAndOrder) {
    auto texture = makeTexture(64, 32);
    // The sprite gets its frame from the cache by this name, and the dump is expected to report
    // the same name.
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::createWithTexture(texture.get(), {0, 0, 64, 32}), "bee.png");

    auto scene = Scene::create();
    auto holder = Node::create();
    holder->setName("holder");
    holder->setPosition(100, 200);
    holder->setScale(2);
    auto bee = Sprite::createWithSpriteFrameName("bee.png");
    bee->setName("bee");
    bee->setTag(7);
    bee->setPosition(10, 20);
    bee->setScale(1.5f, 0.5f);
    bee->setRotation(30);
    bee->setOpacity(128);
    bee->setVisible(false);
    bee->setGlobalZOrder(5);
    holder->addChild(bee, 3);
    auto title = Label::create();
    title->setName("title");
    title->setString("Colmena ñ");
    holder->addChild(title, -1);
    scene->addChild(holder);

    const rapidjson::Document dump = parse(*scene);
    EXPECT_STREQ(dump["type"].GetString(), "Scene");
    ASSERT_EQ(dump["children"].Size(), 1u);
    const rapidjson::Value& holderJson = dump["children"][0];
    EXPECT_STREQ(holderJson["name"].GetString(), "holder");
    ASSERT_EQ(holderJson["children"].Size(), 2u);

    // The sprite comes first although its local z order is 3 and the label's is -1: the children
    // appear here in the order they were added.
    const rapidjson::Value& beeJson = holderJson["children"][0];
    EXPECT_STREQ(beeJson["type"].GetString(), "Sprite");
    EXPECT_STREQ(beeJson["name"].GetString(), "bee");
    EXPECT_EQ(beeJson["tag"].GetInt(), 7);
    expectPair(beeJson, "position", "x", 10, "y", 20);
    // The holder's scale and place apply: 100 + 2 × 10 = 120 and 200 + 2 × 20 = 240. The sprite's
    // own scale and rotation do not move its position.
    expectPair(beeJson, "worldPosition", "x", 120, "y", 240);
    expectPair(beeJson, "anchor", "x", 0.5, "y", 0.5);
    // The size is the unscaled one, unaffected by the sprite's 1.5 and 0.5 or the holder's 2.
    expectPair(beeJson, "contentSize", "width", 64, "height", 32);
    expectPair(beeJson, "scale", "x", 1.5, "y", 0.5);
    EXPECT_DOUBLE_EQ(beeJson["rotation"].GetDouble(), 30);
    EXPECT_FALSE(beeJson["visible"].GetBool());
    EXPECT_EQ(beeJson["opacity"].GetInt(), 128);
    EXPECT_EQ(beeJson["localZOrder"].GetInt(), 3);
    EXPECT_DOUBLE_EQ(beeJson["globalZOrder"].GetDouble(), 5);
    EXPECT_STREQ(beeJson["spriteFrame"].GetString(), "bee.png");
    EXPECT_FALSE(beeJson.HasMember("text"));
    // A leaf still has a children array, so a reader can loop over it without checking for the
    // key.
    EXPECT_TRUE(beeJson["children"].GetArray().Empty());

    const rapidjson::Value& titleJson = holderJson["children"][1];
    EXPECT_STREQ(titleJson["type"].GetString(), "Label");
    // The letter outside ASCII must survive both writing and parsing.
    EXPECT_STREQ(titleJson["text"].GetString(), "Colmena ñ");
    EXPECT_EQ(titleJson["localZOrder"].GetInt(), -1);
    EXPECT_FALSE(titleJson.HasMember("spriteFrame"));
}

TEST_F(SceneDumpTest, ASpriteOfAFrameOutsideTheCacheHasNoFrameName) {
    auto sprite = Sprite::createWithTexture(makeTexture(8, 8).get());
    const rapidjson::Document dump = parse(*sprite);
    EXPECT_STREQ(dump["type"].GetString(), "Sprite");
    // The frame was never added to the cache, so there is no name to give and the key is left out
    // instead of being written empty.
    EXPECT_FALSE(dump.HasMember("spriteFrame"));
}

}  // namespace
}  // namespace engine
