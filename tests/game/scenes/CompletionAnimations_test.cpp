#include "game/scenes/CompletionAnimations.h"

#include "engine/text/Label.h"
#include "game/scenes/ScreenParts.h"
#include "tests/game/scenes/ScreenTest.h"

namespace {

class CompletionAnimationsTest : public ScreenTest {
  protected:
    void SetUp() override { launch(); }
    // A node of the running screen that the test animates.
    template <class T>
    T* place(engine::RefPtr<T> node) {
        driver->getRunningScene()->addChild(node);
        return node.get();
    }
};

TEST_F(CompletionAnimationsTest, LettersDipAndTiltThenSpringBack) {
    engine::Label* label = place(engine::Label::createWithTTF("Complete!", kBoldFont, 103));
    ASSERT_NE(label, nullptr);
    const int count = label->getStringLength();
    std::vector<float> restY;
    for (int i = 0; i < count; ++i) {
        restY.push_back(label->getLetter(i)->getPositionY());
    }
    runLetterBounce(label, 0.4f);
    driver->advance(0.4f);
    EXPECT_FLOAT_EQ(label->getLetter(0)->getPositionY(), restY[0]);
    driver->advance(0.13333334f);  // the bottom of the dip
    for (int i = 0; i < count; ++i) {
        const float tilt = i == count - 1 ? -5 : (i == count - 3 || i == count - 4) ? 5 : 2;
        EXPECT_NEAR(label->getLetter(i)->getRotation(), tilt, 1e-3) << i;
        EXPECT_NEAR(label->getLetter(i)->getPositionY(), restY[size_t(i)] - 12, 1e-3) << i;
    }
    driver->advance(0.1f);
    for (int i = 0; i < count; ++i) {
        EXPECT_NEAR(label->getLetter(i)->getRotation(), 0, 1e-3) << i;
        EXPECT_NEAR(label->getLetter(i)->getPositionY(), restY[size_t(i)], 1e-3) << i;
    }
}

TEST_F(CompletionAnimationsTest, PopInSwellsDipsAndSettles) {
    engine::Node* node = place(engine::Node::create());
    runPopIn(node, 0.5f);
    EXPECT_FLOAT_EQ(node->getScale(), 0);
    EXPECT_EQ(node->getOpacity(), 0);
    driver->advance(0.5f + 0.3f);
    EXPECT_NEAR(node->getScale(), 1.15f, 1e-4);
    EXPECT_EQ(node->getOpacity(), 255);
    driver->advance(0.2f);
    EXPECT_NEAR(node->getScale(), 0.95f, 1e-4);
    driver->advance(0.1f);
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
}

}  // namespace
