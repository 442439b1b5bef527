/*
 * Plays one fixed script against a randomly driven scene in fresh test drivers and compares the
 * JSON dumps as plain text. Each run builds its own driver from a seed, so the start positions,
 * the stirring and the drops are drawn anew from that seed. Equal seeds must give equal text, and
 * a different seed must not.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/actions/MoveActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/app/Director.h"
#include "engine/backend/headless/TestDriver.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/script/ScriptRunner.h"
#include "engine/services/Random.h"
#include "tests/engine/services/TempDir.h"

namespace engine {
namespace {

// A busy little scene that draws on the shared generator everywhere: where
// its nodes start, which node moves every 0.2 s and how far, and where a touch
// drops a new node.
RefPtr<Scene> makeRestlessScene() {
    auto scene = Scene::create();
    for (int i = 0; i < 12; ++i) {
        auto node = Node::create();
        node->setName("cell");
        node->setTag(i);
        node->setContentSize({40, 40});
        node->setPosition(float(randomInt(0, 760)), float(randomInt(0, 1240)));
        scene->addChild(node);
    }
    scene->schedule(
        [scene = scene.get()](float) {
            // The child list grows with each drop, so a touch changes the range of later draws: 12
            // cells give indices 0 to 11, and one drop makes it 0 to 12.
            const auto& cells = scene->getChildren();
            Node* cell = cells[size_t(randomInt(0, int(cells.size()) - 1))].get();
            cell->runAction(MoveBy::create(
                0.3f, {float(randomMinus1To1() * 50), float(randomMinus1To1() * 50)}));
            cell->runAction(RotateBy::create(0.5f, float(random0To1() * 90)));
        },
        0.2f, "stir");
    auto touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [](Touch*, Event*) { return true; };
    touches->onTouchEnded = [scene = scene.get()](Touch* touch, Event*) {
        auto drop = Node::create();
        drop->setName("drop");
        drop->setPosition(touch->getLocation() + Vec2(float(randomInt(-20, 20)), 0));
        scene->addChild(drop);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches,
                                                                                          scene);
    return scene;
}

std::string dumpAfterScript(uint32_t seed) {
    TempDir out;
    TestDriver::Options options;
    options.randomSeed = seed;
    options.makeFirstScene = makeRestlessScene;
    TestDriver driver(options);
    ScriptRunner runner;
    runner.setOutputDirectory(out.path());
    // A function that returns a value cannot use the ASSERT macros, so failures here are recorded
    // and the run goes on to return whatever was dumped.
    EXPECT_TRUE(
        runner.load("wait 1\n"
                    "tap cell#3\n"
                    "drag 100 100 300 300 0.3\n"
                    "wait 0.75\n"
                    "tap 400 640\n"
                    "wait 2\n"
                    "dump scene.json\n"));
    EXPECT_EQ(driver.runScript(runner), ScriptRunner::State::Finished) << runner.getError();
    // If the dump was never written, the stream fails to open and the function returns an empty
    // string.
    std::ifstream in(out.file("scene.json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ScriptDeterminismTest, AFixedSeedAndFixedStepGiveTheSameDumpEveryTime) {
    const std::string first = dumpAfterScript(7);
    // Rules out empty dumps, which would compare equal, and proves that a tap reached the
    // listener.
    ASSERT_NE(first.find("\"drop\""), std::string::npos);
    for (int run = 0; run < 3; ++run) {
        EXPECT_EQ(dumpAfterScript(7), first);
    }
    // Shows that the seed reaches the dump; without this, a scene that ignored it would pass.
    EXPECT_NE(dumpAfterScript(8), first);
}

}  // namespace
}  // namespace engine
