#pragma once

namespace engine {

class SettingsStore;

// Makes the writes of one change a single write of the settings store: while a
// group lives, the store's flushes are held; when it ends, the store flushes
// once. A crash then leaves all of the change or none of it — values that
// belong together (a coin and its collected count, a level and its stage)
// never reach the file half done. Groups nest; the outermost one writes.
//
// Lives on the stack of one main-thread call; the store must outlive it.
class SettingsWriteGroup {
  public:
    SettingsWriteGroup();
    ~SettingsWriteGroup();
    SettingsWriteGroup(const SettingsWriteGroup&) = delete;
    SettingsWriteGroup& operator=(const SettingsWriteGroup&) = delete;

  private:
    SettingsStore& store_;
};

}  // namespace engine
