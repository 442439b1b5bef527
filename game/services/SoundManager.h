#pragma once

#include <array>
#include <string>

// Plays the game's one-shot sound effects by name and keeps the sound switch.
// Every play reads the switch again, so a change applies to the next effect.
class SoundManager {
  public:
    static SoundManager* getInstance();
    static void destroyInstance();
    virtual ~SoundManager() = default;

    // The sixteen effects, in preload order.
    static constexpr std::array<const char*, 16> kSoundNames = {
        "Hex_PickUpBlocks", "Hex_DropBlocks",  "Hex_SlotBlock",     "Hex_GetBeeBlock",
        "Hex_Intro",        "Hex_Click",       "Hex_SideBar_Open",  "Hex_SideBar_Close",
        "Hex_Popup_Open",   "Hex_Popup_Close", "Hex_StageComplete", "Hex_Coins",
        "Hex_Unlock",       "Hex_UseHint_1",   "Hex_UseHint_2",     "Hex_UseHint_3"};

    void preloadSounds();
    // The audio player's play id, or −1 when sound is off or the file cannot play.
    int playSound(const std::string& name);
    bool isSoundEnabled() const;
    void setSoundEnabled(bool enabled);

    static std::string soundPath(const std::string& name) { return "soundFiles/" + name + ".mp3"; }

  private:
    SoundManager() = default;
};
