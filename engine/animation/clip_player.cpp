/*
 * Keeps one playback record per clip and moves them all on once a frame. Play, CrossFade and the
 * other calls by name go through Find, which makes a record the first time a clip is asked for;
 * they only change times, weights and flags. Advance then does the work in a fixed order: fade
 * weights, drop clips that have faded out, move the clocks, stop finished clips, and last write
 * the blended poses to the transforms. Culling can skip that last step but not the clocks.
 */
#include "engine/animation/clip_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/math/interpolate.h"
#include "engine/render/renderer.h"

namespace engine {

void ClipPlayer::Describe(ClassBuilder<ClipPlayer>& c) {
    // Stop and Rewind are overloaded, so the casts below pick the versions without arguments.
    c.Field("clip", &ClipPlayer::clip)
        .Field("clips", &ClipPlayer::clips)
        .Field("wrapMode", &ClipPlayer::wrapMode)
        .Field("playAutomatically", &ClipPlayer::playAutomatically)
        .Field("animatePhysics", &ClipPlayer::animatePhysics)
        .Field("culling", &ClipPlayer::culling)
        .Operation("Stop", static_cast<void (ClipPlayer::*)()>(&ClipPlayer::Stop))
        .Operation("Rewind", static_cast<void (ClipPlayer::*)()>(&ClipPlayer::Rewind));
}
ENGINE_REGISTER_CLASS(ClipPlayer);

// Looks through the existing states first, then `clip`, then `clips`, so the first match wins when
// names repeat. The pointer returned points into m_states; a later call that adds a state can move
// the vector's storage and leave it dangling, so don't keep it across calls.
ClipPlayer::ClipState* ClipPlayer::Find(std::string_view name, bool warn) {
    for (auto& s : m_states)
        if (const AnimationClip* c = s.clip.Get(); c && c->Name() == name) return &s;
    // Clips are taken into the state list on first use, so scene data may fill `clips` at any time.
    auto known = [&](const Ref<AnimationClip>& r) { return r && r->Name() == name; };
    Ref<AnimationClip> found;
    if (known(clip)) found = clip;
    for (const auto& r : clips)
        if (!found && known(r)) found = r;
    if (found) {
        m_states.push_back({found});
        return &m_states.back();
    }
    // m_reported holds the names already warned about, so asking for a missing clip every frame
    // logs once.
    if (warn && std::find(m_reported.begin(), m_reported.end(), name) == m_reported.end()) {
        m_reported.emplace_back(name);
        const std::string text =
            "ClipPlayer on '" + GetObject().Name() + "' has no clip named '" + std::string(name) + "'";
        if (Runtime* rt = GetObject().GetRuntime() ? GetObject().GetRuntime() : Runtime::Current())
            rt->GetLog().Warning(text);
    }
    return nullptr;
}

bool ClipPlayer::HasClip(std::string_view name) const {
    return const_cast<ClipPlayer*>(this)->Find(name, false) != nullptr;
}

void ClipPlayer::AddClip(Ref<AnimationClip> added) {
    if (!added) return;
    if (std::find(clips.begin(), clips.end(), added) == clips.end()) clips.push_back(added);
}

// The clip's own mode wins, then the player's, then Once, so callers never get Default back.
WrapMode ClipPlayer::EffectiveWrap(const AnimationClip& c) const {
    if (c.wrapMode != WrapMode::Default) return c.wrapMode;
    return wrapMode != WrapMode::Default ? wrapMode : WrapMode::Once;
}

// Leaves speed alone, so a value given through SetSpeed still holds the next time the clip starts.
void ClipPlayer::StopState(ClipState& s) {
    s.playing = false;
    s.time = 0;
    s.weight = 0;
    s.targetWeight = 0;
    s.fadeRate = 0;
}

void ClipPlayer::StartState(ClipState& s) {
    // A clip that is already playing keeps its time, so calling Play on it again does not restart
    // it.
    if (s.playing) return;
    s.playing = true;
    // A clip played backwards starts from its end.
    const AnimationClip* c = s.clip.Get();
    // Without this a clip with speed -1 would start at time 0, and Advance would see time <= 0 and
    // count it as ended on the first step.
    if (s.speed < 0 && c && s.time <= 0) s.time = c->length;
}

bool ClipPlayer::Play() {
    if (!clip) return false;
    return Play(clip->Name());
}

bool ClipPlayer::Play(std::string_view name) {
    ClipState* target = Find(name, true);
    if (!target) return false;
    for (auto& s : m_states)
        if (&s != target) StopState(s);
    StartState(*target);
    target->weight = target->targetWeight = 1;
    target->fadeRate = 0;
    return true;
}

bool ClipPlayer::CrossFade(std::string_view name, float fadeLength) {
    if (fadeLength <= 0) return Play(name);
    ClipState* target = Find(name, true);
    if (!target) return false;
    // Full weight over the fade length: 0.5 seconds gives a rate of 2 per second, so a 0.1 second
    // step moves a weight by 0.2.
    const float rate = 1.0f / fadeLength;
    for (auto& s : m_states) {
        if (&s == target || !s.playing) continue;
        s.targetWeight = 0;
        s.fadeRate = rate;
    }
    // The weight is not touched here: a stopped clip fades in from 0, while one already fading out
    // turns round from the weight it has.
    StartState(*target);
    target->targetWeight = 1;
    target->fadeRate = rate;
    return true;
}

void ClipPlayer::Stop() {
    for (auto& s : m_states) StopState(s);
}

bool ClipPlayer::Stop(std::string_view name) {
    ClipState* s = Find(name, true);
    if (s) StopState(*s);
    return s != nullptr;
}

void ClipPlayer::Rewind() {
    for (auto& s : m_states) {
        const AnimationClip* c = s.clip.Get();
        s.time = (s.speed < 0 && c) ? c->length : 0;
    }
}

bool ClipPlayer::Rewind(std::string_view name) {
    ClipState* s = Find(name, true);
    if (!s) return false;
    const AnimationClip* c = s->clip.Get();
    s->time = (s->speed < 0 && c) ? c->length : 0;
    return true;
}

bool ClipPlayer::IsPlaying() const {
    return std::any_of(m_states.begin(), m_states.end(), [](const ClipState& s) { return s.playing; });
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    const ClipState* s = const_cast<ClipPlayer*>(this)->Find(name, true);
    return s && s->playing;
}

bool ClipPlayer::SetSpeed(std::string_view name, float speed) {
    ClipState* s = Find(name, true);
    if (s) s->speed = speed;
    return s != nullptr;
}

const ClipPlayer::ClipState* ClipPlayer::State(std::string_view name) {
    return Find(name, true);
}

void ClipPlayer::Enabled() {
    // Only the first enabling starts the clip; the flag is set even when nothing was played, so
    // enabling the component again later never does.
    if (!m_everEnabled && playAutomatically && clip) Play();
    m_everEnabled = true;
}

void ClipPlayer::LateFrame() {
    Advance(GetRuntime().GetTime().frameDelta);
}

void ClipPlayer::Advance(float dt) {
    for (auto& s : m_states) {
        if (!s.playing) continue;
        const AnimationClip* c = s.clip.Get();
        if (!c) {
            StopState(s);
            continue;
        }
        // Weights first: a clip that has faded out is stopped.
        if (s.fadeRate > 0) s.weight = math::StepTowards(s.weight, s.targetWeight, s.fadeRate * dt);
        // Both values are tested because a clip just starting to fade in also has weight 0, but
        // its target is 1.
        if (s.targetWeight <= 0 && s.weight <= 0) {
            StopState(s);
            continue;
        }
        s.time += dt * s.speed;
        const bool ended = s.speed >= 0 ? s.time >= c->length : s.time <= 0;
        if (ended && EffectiveWrap(*c) == WrapMode::Once) StopState(s);
    }
    if (ShouldWritePoses()) WritePoses();
}

namespace {
// An inactive object hides its whole subtree, so the search does not go below it.
bool AnyEnabledRenderer(const Transform& t) {
    const SceneObject& o = t.GetObject();
    if (!o.ActiveInHierarchy()) return false;
    for (size_t i = 0; i < o.ComponentCount(); ++i)
        if (auto* r = dynamic_cast<const Renderer*>(&o.ComponentAt(i)); r && r->IsEnabled()) return true;
    for (size_t i = 0; i < t.ChildCount(); ++i)
        if (AnyEnabledRenderer(t.Child(i))) return true;
    return false;
}
}  // namespace

bool ClipPlayer::ShouldWritePoses() const {
    return culling == ClipCulling::AlwaysRun || AnyEnabledRenderer(GetTransform());
}

void ClipPlayer::WritePoses() {
    // Each playing clip blends into what the clips before it wrote, by its
    // share of the weight so far, so the result is the weighted average.
    float total = 0;
    for (auto& s : m_states) {
        const AnimationClip* c = s.clip.Get();
        if (!s.playing || !c || c->tracks.empty() || s.weight <= 0) continue;
        total += s.weight;
        // With weights 1, 1 and 2 the shares are 1, 1/2 and 1/2, which leaves the clips at 1/4,
        // 1/4 and 1/2 of the result. The first clip always has share 1 and replaces the old pose,
        // so the weights need not add up to 1.
        const float share = s.weight / total;
        const float local = c->LocalTime(s.time, EffectiveWrap(*c));
        for (const PoseTrack& track : c->tracks) {
            if (track.keys.empty()) continue;
            // An empty path means the player's own object; a path that finds nothing skips just
            // that track.
            Transform* t = track.path.empty() ? &GetTransform() : GetTransform().Find(track.path);
            if (!t) continue;
            const PoseKey pose = track.Sample(local);
            if (track.animatePosition)
                t->SetLocalPosition(math::Lerp(t->LocalPosition(), pose.position, share));
            if (track.animateRotation)
                t->SetLocalRotation(math::Slerp(t->LocalRotation(), pose.rotation, share));
        }
    }
}

}  // namespace engine
