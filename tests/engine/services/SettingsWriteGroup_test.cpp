/*
 * Checks that flushing the settings store while a write group is alive does not touch the file
 * until the outermost group ends, and that a group with no flush inside it causes no write. Values
 * are set through the singleton store, and the file is then parsed again from disk to see what was
 * really saved. The fixture gives each test a newly built store in its own empty directory, so
 * nothing carries over between tests.
 */
#include "engine/services/SettingsWriteGroup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "engine/services/SettingsFile.h"
#include "engine/services/SettingsStore.h"

namespace engine {
namespace {

class SettingsWriteGroupTest : public testing::Test {
  protected:
    // The old instance has to go first, so that the directory is set on a new store before any
    // value is.
    void SetUp() override {
        SettingsStore::destroyInstance();
        SettingsStore::getInstance()->setStorageDirectory(dir.path());
    }
    void TearDown() override { SettingsStore::destroyInstance(); }

    // What a restart would read now: the integer under `key` in the file.
    int inFile(const std::string& key) const {
        std::ifstream in(SettingsStore::getInstance()->getFilePath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const auto values = parseSettings(text.str());
        // Unparsable text and an absent key both give -1, so a test here cannot use -1 as a stored
        // value.
        if (!values || !values->contains(key)) {
            return -1;
        }
        return values->at(key).asInt();
    }

    // Destroyed after TearDown() has run, so the store goes away while its directory still exists.
    TempDir dir;
};

TEST_F(SettingsWriteGroupTest, FlushesInsideAGroupReachTheFileOnlyWhenTheOutermostGroupEnds) {
    SettingsStore& store = *SettingsStore::getInstance();
    store.setIntegerForKey("level", 1);
    store.setIntegerForKey("stage", 11);
    store.flush();
    {
        const SettingsWriteGroup outer;
        store.setIntegerForKey("level", 2);
        // A flush that is put off still reports success.
        EXPECT_TRUE(store.flush());
        {
            const SettingsWriteGroup inner;
            store.setIntegerForKey("stage", 0);
            store.flush();
        }
        // A crash now would find the old pair, never level 2 with stage 11.
        EXPECT_EQ(inFile("level"), 1);
        EXPECT_EQ(inFile("stage"), 11);
        EXPECT_EQ(store.getIntegerForKey("level"), 2);
    }
    // Both changes arrive together, although the flush of level came before stage was changed.
    EXPECT_EQ(inFile("level"), 2);
    EXPECT_EQ(inFile("stage"), 0);
}

TEST_F(SettingsWriteGroupTest, AGroupWithoutAFlushWritesNothing) {
    SettingsStore& store = *SettingsStore::getInstance();
    store.setIntegerForKey("coins", 35);
    store.flush();
    {
        const SettingsWriteGroup group;
        store.setIntegerForKey("coins", 36);
    }
    EXPECT_EQ(inFile("coins"), 35);
    // Flushes after the group are written at once again.
    store.flush();
    EXPECT_EQ(inFile("coins"), 36);
}

}  // namespace
}  // namespace engine
