/*
 * Checks the search for visible nodes by name and tag, and the world position of a node's centre.
 * SetUp builds a small tree in which three nodes share a name, and enters the scene, because nodes
 * that are not running are not found. The tests then tell the equal names apart by their tags.
 */
#include "engine/script/NodeSearch.h"

#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// scene
//   left
//     x (tag 1)        a grandchild, but in the first subtree
//   x (tag 2)          a child, after `left`
//   hidden (invisible)
//     y
//   x (tag 3, invisible)
class NodeSearchTest : public testing::Test {
  protected:
    void SetUp() override {
        Node* left = add(scene, "left");
        add(left, "x", 1);
        add(scene, "x", 2);
        Node* hidden = add(scene, "hidden");
        hidden->setVisible(false);
        add(hidden, "y");
        add(scene, "x", 3)->setVisible(false);
        scene->onEnter();
    }
    // The scene is left, cleaned up and released before the director is reset, so no node outlives
    // the director it was created under.
    void TearDown() override {
        scene->onExit();
        scene->cleanup();
        scene = nullptr;
        Director::resetInstance();
    }

    // The returned pointer does not own the node; the parent keeps it alive once the local
    // reference is gone.
    static Node* add(Node* parent, const std::string& name, int tag = Node::kInvalidTag) {
        auto node = Node::create();
        node->setName(name);
        node->setTag(tag);
        parent->addChild(node);
        return node.get();
    }

    RefPtr<Scene> scene = Scene::create();
};

TEST_F(NodeSearchTest, ChildrenComeBeforeGrandchildren) {
    Node* found = findVisibleNode(scene, "x");
    ASSERT_NE(found, nullptr);
    // A depth-first search would meet tag 1 under `left` first.
    EXPECT_EQ(found->getTag(), 2);
}

TEST_F(NodeSearchTest, ATagPicksAmongNodesOfOneName) {
    Node* found = findVisibleNode(scene, "x", 1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getName(), "x");
    EXPECT_EQ(found->getTag(), 1);
    // Tag 3 exists under this name but is invisible, so the match fails.
    EXPECT_EQ(findVisibleNode(scene, "x", 3), nullptr);
}

TEST_F(NodeSearchTest, HiddenNodesAndEverythingUnderThemAreNotFound) {
    // The node `y` is itself visible; its hidden parent rules it out.
    EXPECT_EQ(findVisibleNode(scene, "y"), nullptr);
    EXPECT_EQ(findVisibleNode(scene, "hidden"), nullptr);
    std::vector<int> tags;
    for (const Node* node : findVisibleNodes(scene, "x")) {
        tags.push_back(node->getTag());
    }
    EXPECT_EQ(tags, (std::vector<int>{2, 1}));
}

TEST_F(NodeSearchTest, NodesThatAreNotRunningAreNotFound) {
    scene->onExit();
    EXPECT_EQ(findVisibleNode(scene, "x"), nullptr);
    EXPECT_TRUE(findVisibleNodes(scene, "x").empty());
    // TearDown leaves the scene again, so it has to be entered here to keep the calls paired.
    scene->onEnter();
}

TEST_F(NodeSearchTest, TheCentreIsTheMiddleOfTheContentInTheWorld) {
    auto holder = Node::create();
    holder->setPosition(50, 60);
    holder->setScale(2);
    holder->setRotation(90);  // clockwise: local +x points down the screen
    auto box = Node::create();
    box->setContentSize({100, 50});
    holder->addChild(box);
    const Vec2 centre = worldCentreOf(*box);
    // The local centre (50, 25) turned clockwise by 90 degrees is (25, -50); doubled and moved by
    // (50, 60) it is (100, -40). The holder is in no scene, so running is not required here.
    EXPECT_NEAR(centre.x, 50 + 2 * 25, 1e-3);
    EXPECT_NEAR(centre.y, 60 - 2 * 50, 1e-3);
}

}  // namespace
}  // namespace engine
