// ClipPlayer: plays AnimationClips by name on its object. Each clip it knows
// has its own time, speed and weight; Play starts one clip and stops the
// rest, CrossFade blends the weights towards one clip over a time and stops
// the others once they have faded out. A clip that plays once stops after
// length / |speed| seconds (a negative speed plays it backwards); looping,
// ping-pong and clamp-forever clips play until stopped. Clips with key
// frames write the local pose of the objects they name, blended by weight.
// It advances itself late in each frame, by the game-time frame step.
// An unknown clip name logs one warning per name and does nothing.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/component.h"

namespace engine {

// When poses are written: always, or only while a renderer on the object or
// below it is enabled (the clocks advance either way).
enum class ClipCulling { AlwaysRun, WhenVisible };
template <>
struct EnumNames<ClipCulling> {
    static constexpr std::array<std::pair<ClipCulling, const char*>, 2> values{
        {{ClipCulling::AlwaysRun, "AlwaysRun"}, {ClipCulling::WhenVisible, "WhenVisible"}}};
};

class ClipPlayer : public Component {
public:
    Ref<AnimationClip> clip;  // the default clip, played by Play()
    std::vector<Ref<AnimationClip>> clips;
    WrapMode wrapMode = WrapMode::Default;  // for clips whose own mode is Default (then Once)
    bool playAutomatically = true;          // plays `clip` when first enabled
    bool animatePhysics = false;            // kept for scene data; clips advance late in the frame
    ClipCulling culling = ClipCulling::AlwaysRun;

    struct ClipState {
        Ref<AnimationClip> clip;
        float time = 0;  // seconds into the clip
        float speed = 1;
        float weight = 0;
        float targetWeight = 0;
        float fadeRate = 0;  // weight per second towards targetWeight; 0 for at once
        bool playing = false;
    };

    bool Play();
    bool Play(std::string_view name);
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Stop();
    bool Stop(std::string_view name);
    // Puts every clip (or one) back to its start without changing whether it plays.
    void Rewind();
    bool Rewind(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    bool SetSpeed(std::string_view name, float speed);
    // The clip's state, or null (with a warning) for an unknown name.
    const ClipState* State(std::string_view name);
    // Adds a clip to the list (no-op when it is there already).
    void AddClip(Ref<AnimationClip> added);
    bool HasClip(std::string_view name) const;
    WrapMode EffectiveWrap(const AnimationClip& c) const;

    void Enabled() override;
    void LateFrame() override;
    static void Describe(ClassBuilder<ClipPlayer>& c);

    // Moves the clocks and weights on by dt seconds and writes the poses.
    void Advance(float dt);

private:
    ClipState* Find(std::string_view name, bool warn);
    void StopState(ClipState& s);
    void StartState(ClipState& s);
    bool ShouldWritePoses() const;
    void WritePoses();
    std::vector<ClipState> m_states;
    std::vector<std::string> m_reported;
    bool m_everEnabled = false;
};

}  // namespace engine
