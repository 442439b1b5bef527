#include "game/services/SoundManager.h"

#include "tests/game/ServiceTest.h"

namespace {

using SoundManagerTest = ServiceTest;

TEST_F(SoundManagerTest, PreloadsTheSixteenEffectsInOrder) {
    SoundManager::getInstance()->preloadSounds();
    ASSERT_EQ(audio->events().size(), 16u);
    EXPECT_EQ(audio->events().front().path, "soundFiles/Hex_PickUpBlocks.mp3");
    EXPECT_EQ(audio->events().back().path, "soundFiles/Hex_UseHint_3.mp3");
}

TEST_F(SoundManagerTest, PlaysOnceAtFullVolumeWhileSoundIsOn) {
    SoundManager* sounds = SoundManager::getInstance();
    const int first = sounds->playSound("Hex_Click");
    const int second = sounds->playSound("Hex_Click");
    EXPECT_GE(first, 0);
    EXPECT_NE(first, second);  // two overlapping plays
    const auto& play = audio->events().back();
    EXPECT_EQ(play.path, "soundFiles/Hex_Click.mp3");
    EXPECT_FALSE(play.loop);
    EXPECT_EQ(play.volume, 1.0f);
}

TEST_F(SoundManagerTest, SwitchedOffPlaysNothingAndTheChoiceIsStored) {
    SoundManager* sounds = SoundManager::getInstance();
    sounds->setSoundEnabled(false);
    EXPECT_EQ(sounds->playSound("Hex_Click"), -1);
    EXPECT_TRUE(audio->events().empty());
    reloadSettings();
    EXPECT_FALSE(SoundManager::getInstance()->isSoundEnabled());
}

TEST_F(SoundManagerTest, AMissingFileGivesTheErrorValue) {
    EXPECT_EQ(SoundManager::getInstance()->playSound("Hex_NoSuchSound"), -1);
}

}  // namespace
