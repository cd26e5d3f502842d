// Test fixture for the kit's player movement: the effects project (clips,
// the "Stone" and "Metal" surfaces) with a first-person player standing on
// a stone floor. The player carries the capsule (2 m high, radius 0.5), a
// sound source, the head bob, the controller and a footstep recorder that
// notes each call with the head-bob cycle and hands it on to a real
// footstep manager on the child "Feet"; its camera is the child "Camera".
// A rig object carries the input manager, which reads the engine's keys and
// pointer through the shipped input database: Hold / Run / Tap press them, and the controller reads what the
// input manager published in the frame before its physics step.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "kit/movement/camera_head_bob.h"
#include "kit/movement/first_person_controller.h"
#include "kit/movement/footstep_sfx_manager.h"
#include "kit/movement/ladder.h"
#include "kit/weaponview/player_camera.h"
#include "kit/weaponview/tarrow_input_manager.h"
#include "support/effects_project.h"

namespace kit_testing {

// One footstep manager call: "jump", "land" or "step", the head-bob cycle
// then, and the clip the real manager played.
struct StepCall {
    std::string kind;
    float cycle = 0;
    std::string clip;
};

class StepRecorder : public engine::Component, public Tarrow::IFootstepSFXManager {
public:
    Tarrow::FootstepSFXManager* target = nullptr;
    engine::AudioSource* targetAudio = nullptr;
    std::vector<StepCall> calls;

    void PlayJumpingSound(const engine::RayHit& hit) override {
        target->PlayJumpingSound(hit);
        Note("jump");
    }
    void PlayLandingSound(const engine::RayHit& hit) override {
        target->PlayLandingSound(hit);
        Note("land");
    }
    void PlayFootStepSound(const engine::RayHit& hit) override {
        target->PlayFootStepSound(hit);
        Note("step");
    }
    int Count(const std::string& kind) const {
        int n = 0;
        for (const StepCall& c : calls) n += c.kind == kind;
        return n;
    }

private:
    // Footsteps set the source's clip; jumps and landings leave it alone.
    void Note(const std::string& kind) {
        const engine::AudioClip* c = kind == "step" ? targetAudio->clip.Get() : nullptr;
        calls.push_back({kind, Tarrow::CameraHeadBob::headBobCycle, c ? c->Name() : ""});
    }
};

class MovementTest : public testing_support::EffectsProjectTest {
protected:
    MovementTest() : input(runtime.AddService<engine::Input>(runtime)) {
        Ground("Floor", "stone", {0, -0.5f, 0}, {200, 1, 200});
    }

    // A box drawn with `material`, standing in for the ground the player walks on.
    engine::SceneObject& Ground(const std::string& name, const std::string& material, engine::Vec3 position,
                                engine::Vec3 size) {
        engine::SceneObject& o = Wall(name, material, position);
        o.GetComponent<engine::BoxCollider>()->size = size;
        return o;
    }

    // A 3 m platform ahead (its face at z = 2) with a ladder against it.
    Tarrow::Ladder& LadderUpAPlatform() {
        Ground("Platform", "stone", {0, 1.5f, 4}, {4, 3, 4});
        engine::SceneObject& ladder = Create("Ladder");
        ladder.GetTransform().SetPosition({0, 1.6f, 1.8f});
        ladder.AddComponent<engine::BoxCollider>().size = {1, 3.2f, 0.4f};
        return ladder.AddComponent<Tarrow::Ladder>();
    }

    // The player with its feet at `feet`, facing +z.
    engine::SceneObject& Player(engine::Vec3 feet = {0, 0, 0}) {
        engine::SceneObject& p = Create("Player");
        p.GetTransform().SetPosition(feet);
        capsule = &p.AddComponent<engine::CharacterController>();
        recorder = &p.AddComponent<StepRecorder>();
        audio = &p.AddComponent<engine::AudioSource>();
        bob = &p.AddComponent<Tarrow::CameraHeadBob>();
        controller = &p.AddComponent<Tarrow::FirstPersonController>();
        engine::SceneObject& feetObject = Create("Feet", &p.GetTransform());
        recorder->targetAudio = &feetObject.AddComponent<engine::AudioSource>();
        recorder->target = &feetObject.AddComponent<Tarrow::FootstepSFXManager>();
        engine::SceneObject& cameraObject = Create("Camera", &p.GetTransform());
        cameraObject.AddComponent<engine::Camera>();
        cameraObject.AddComponent<Tarrow::PlayerCamera>();
        camera = &cameraObject.GetTransform();
        Create("Rig").AddComponent<Tarrow::TarrowInputManager>();
        player = &p;
        return p;
    }

    // Stone steps alternate "thud" and "clang", metal ones are "long", the
    // generic ones "clang"; jumps and landings are "thud" on stone, "clang"
    // on metal, "long" elsewhere.
    void GiveSurfaceSounds() {
        using Surface = Tarrow::FootstepSFXManager::SurfaceData;
        auto clip = [&](const char* name) {
            return engine::Ref<engine::AudioClip>(Asset<engine::AudioClip>(name));
        };
        Tarrow::FootstepSFXManager& m = *recorder->target;
        m.generic = Surface{"Any", -1, clip("long"), clip("long"), {clip("clang"), clip("clang")}};
        m.surfaces = {Surface{"Stone", 0, clip("thud"), clip("thud"), {clip("thud"), clip("clang")}},
                      Surface{"Metal", 1, clip("clang"), clip("clang"), {clip("long"), clip("long")}}};
    }

    // Full move input on each axis: -1, 0 or 1 (A / D, S / W).
    void Hold(int horizontal, int vertical) {
        HoldKey(engine::Key::D, horizontal > 0);
        HoldKey(engine::Key::A, horizontal < 0);
        HoldKey(engine::Key::W, vertical > 0);
        HoldKey(engine::Key::S, vertical < 0);
    }
    void Run(bool held) { HoldKey(engine::Key::LeftShift, held); }
    // Presses a key for one frame (Space jumps, C crouches).
    void Tap(engine::Key key) {
        input.PressKey(key);
        Step();
        input.ReleaseKey(key);
    }
    void HoldKey(engine::Key key, bool held) {
        if (held)
            input.PressKey(key);
        else
            input.ReleaseKey(key);
    }

    engine::Vec3 Feet() const { return player->GetTransform().Position(); }

    engine::Input& input;
    engine::SceneObject* player = nullptr;
    engine::CharacterController* capsule = nullptr;
    StepRecorder* recorder = nullptr;
    engine::AudioSource* audio = nullptr;
    Tarrow::CameraHeadBob* bob = nullptr;
    Tarrow::FirstPersonController* controller = nullptr;
    engine::Transform* camera = nullptr;
};

}  // namespace kit_testing
