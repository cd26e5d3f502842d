// HitscanEffects: what a hitscan shot looks like, for scenes whose gun
// resolves its shot by a ray and draws nothing itself. Trace(), bound next
// to the shot on the same button, casts the ray the shot casts (from
// `origin` along its forward, at most `range`, the default query layers and
// trigger setting) and shows it: the muzzle flash plays (while its object is
// active), a trail from the muzzle (the origin while the muzzle's object is
// inactive) to where the ray ended is kept for `trailTime` seconds of game
// time for a window to draw, the impact effect moves to the hit point and
// plays, and a hit on an object with one of `markTags` shows the hit marker
// for `markerTime` seconds.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

namespace engine {

class ParticleSystem;

class HitscanEffects : public Component {
public:
    Ref<Transform> origin;  // the shot's ray: its position and forward axis
    Ref<Transform> muzzle;  // where the trail starts; empty or inactive: the origin
    float range = 10000;
    float missLength = 150;   // drawn length of a trail that hits nothing
    float trailTime = 0.06f;  // seconds
    Ref<ParticleSystem> flash;
    Ref<ParticleSystem> impact;
    std::vector<std::string> markTags;
    Ref<SceneObject> hitMarker;
    float markerTime = 0.25f;  // seconds

    void Trace();

    // The last trail while it shows: from its start to its end.
    bool TrailVisible() const;
    Vec3 TrailStart() const { return m_start; }
    Vec3 TrailEnd() const { return m_end; }
    // 0 when the trail was laid, 1 when it goes.
    float TrailAge() const;
    int TraceCount() const { return m_traces; }

    void Frame() override;
    static void Describe(ClassBuilder<HitscanEffects>& c);

private:
    double Now() const;
    Vec3 m_start{0}, m_end{0};
    double m_tracedAt = -1e30;
    double m_markerUntil = -1e30;
    int m_traces = 0;
};

}  // namespace engine
