/*
 * Checks what a ray hit leaves behind: a decal attached to the struck object, with a sound and
 * particles as its children. A shooter component fires from inside the frame loop, and tests then
 * look the results up by name under the wall and let time pass to see each part go. Decals are
 * copies of one template, so a test changes the template before shooting and the next copy carries
 * the change. Lookups are repeated after simulated time, since a decal or its children may have
 * been destroyed meanwhile.
 */
#include "kit/effects/hit_effect.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/math/rotation.h"
#include "engine/render/mesh_holder.h"
#include "kit/effects/decal_atlas.h"
#include "support/effects_project.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using Tarrow::HitEffect;

// Fires one ray a frame from the origin along +z and leaves a hit effect where it lands.
class HitShooter : public engine::Component {
public:
    engine::Ref<HitEffect> effect;
    bool showHitTexture = true;
    int shots = 0;

    void Frame() override {
        if (shots <= 0) return;
        // Counted down before the cast, so a miss also uses up a shot and the shooter stops after
        // the requested number of frames.
        --shots;
        engine::RayHit hit;
        if (GetRuntime().GetService<engine::PhysicsWorld>().RayCast({0, 0, 0}, {0, 0, 1}, hit, 100))
            HitEffect::SpawnHitEffect(effect, hit, showHitTexture);
    }
};

class HitEffectTest : public testing_support::EffectsProjectTest {
protected:
    HitEffectTest() : shooter(Create("Shooter").AddComponent<HitShooter>()) { shooter.effect = Prototype(); }

    // The template itself, not a copy: edits through this reference reach decals spawned later,
    // not those already on a wall.
    HitEffect& Prototype() { return *Template("Decal").GetComponent<HitEffect>(); }
    // Fires `shots` times, one frame each.
    void Shoot(int shots = 1, bool showHitTexture = true) {
        shooter.shots = shots;
        shooter.showHitTexture = showHitTexture;
        // One frame per shot, so all shots are fired on return, and objects due to go at the end
        // of the last frame are already gone.
        Step(shots);
    }
    // Returns null when no child has that name, which is how tests see that a part has been
    // removed.
    static SceneObject* Child(const SceneObject& parent, const std::string& name) {
        engine::Transform* t = parent.GetTransform().Find(name);
        return t ? &t->GetObject() : nullptr;
    }
    static engine::Material& MaterialOf(SceneObject& decal) {
        return decal.GetComponent<engine::Renderer>()->GetMaterial();
    }
    // The atlas cell a decal's quad was moved into; fails when its coordinates are not a cell's.
    static Tarrow::AtlasCell CellOf(SceneObject& decal, int framesX, int framesY) {
        const std::vector<Vec2>& uv = decal.GetComponent<engine::MeshHolder>()->GetMesh()->uv;
        // ASSERT_EQ cannot be used in a function that returns a value, so this only records the
        // failure and carries on.
        EXPECT_EQ(uv.size(), 4u);
        // Corner 0 is the cell's lower left, so scaling it by the frame counts gives the cell
        // back: in a 4 x 2 atlas (0.75, 0.5) becomes column 3, row 1. With 2 and 4 frames the
        // fractions are exact in float, so the cast does not drop to the cell before.
        const Tarrow::AtlasCell cell{static_cast<int>(uv[0].x * static_cast<float>(framesX)),
                                     static_cast<int>(uv[0].y * static_cast<float>(framesY))};
        for (size_t i = 0; i < uv.size() && i < 4; ++i)
            EXPECT_EQ(uv[i], Tarrow::AtlasCoordinate(Tarrow::kDecalQuadUv[i], cell, framesX, framesY));
        return cell;
    }

    HitShooter& shooter;
};

TEST_F(HitEffectTest, HitChosenBySurfaceLeavesDecalSoundAndParticle) {
    ASSERT_EQ(loadErrors, std::vector<std::string>{});
    SceneObject& plate = Wall("Plate", "metal");
    Shoot();

    // The copy lies on the hit face (z = 4.9, facing -z), 0.3 mm off it, attached to the plate.
    SceneObject* decal = Child(plate, "Decal");
    ASSERT_TRUE(decal);
    EXPECT_NEAR(decal->GetTransform().Position().z, 4.9f - 0.0003f, 1e-5f);
    EXPECT_NEAR(glm::dot(decal->GetTransform().Forward(), Vec3(0, 0, -1)), 1.0f, 1e-5f);

    // Metal's set: its texture on the copy's own material, its atlas cell on the copy's own mesh.
    EXPECT_EQ(MaterialOf(*decal).mainTexture.Get(), Asset<engine::Texture>("dents"));
    // The shared material asset must stay without a texture; writing to it would change every
    // decal that uses it.
    EXPECT_EQ(Asset<engine::Material>("decalFade")->mainTexture.Get(), nullptr);
    EXPECT_TRUE(decal->GetComponent<engine::MeshHolder>()->OwnsMesh());
    // Called for the checks inside it; which cell was drawn does not matter, so the result is
    // dropped.
    CellOf(*decal, 2, 2);

    SceneObject* sound = Child(*decal, "Tarrow_OneShotSound");
    ASSERT_TRUE(sound);
    auto* source = sound->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->clip.Get(), Asset<engine::AudioClip>("clang"));
    EXPECT_TRUE(source->IsPlaying());

    SceneObject* sparks = Child(*decal, "Sparks");
    ASSERT_TRUE(sparks);
    auto* burst = sparks->GetComponent<engine::ParticleSystem>();
    EXPECT_TRUE(burst->IsPlaying());
    EXPECT_FALSE(burst->looping);
    EXPECT_FALSE(burst->playOnCreation);

    // Each part goes on its own schedule: particles at 0.6 s, the sound at 0.7 s, the decal later.
    Simulate(0.65f);
    EXPECT_FALSE(Child(*decal, "Sparks"));
    EXPECT_TRUE(Child(*decal, "Tarrow_OneShotSound"));
    Simulate(0.1f);
    EXPECT_FALSE(Child(*decal, "Tarrow_OneShotSound"));
    EXPECT_TRUE(Child(plate, "Decal"));
}

TEST_F(HitEffectTest, SurfaceWithoutEntryUsesTheGenericSet) {
    for (const char* material : {"stone", "plain"}) {  // surface 0 has no entry; plain is no surface
        SCOPED_TRACE(material);
        SceneObject& wall = Wall("Wall", material);
        Shoot();
        SceneObject* decal = Child(wall, "Decal");
        ASSERT_TRUE(decal);
        EXPECT_EQ(MaterialOf(*decal).mainTexture.Get(), Asset<engine::Texture>("dust"));
        SceneObject* sound = Child(*decal, "Tarrow_OneShotSound");
        ASSERT_TRUE(sound && sound->GetComponent<engine::AudioSource>());
        EXPECT_EQ(sound->GetComponent<engine::AudioSource>()->clip.Get(), Asset<engine::AudioClip>("thud"));
        // The old wall has to be gone, along with its decal, before the next pass puts another in
        // the ray's path under the same name.
        runtime.Destroy(wall);
        Step();
    }
}

TEST_F(HitEffectTest, MatchingEntryWithoutSoundPlaysNoneEvenWhenGenericHasOne) {
    // Entry 0 is the metal one. Its missing sound must not be filled in from the generic set,
    // whose sound is "thud"; the texture checked at the end shows that the metal entry was still
    // the one chosen.
    Prototype().surfaces[0].hitSound = nullptr;
    SceneObject& plate = Wall("Plate", "metal");
    Shoot();
    SceneObject* decal = Child(plate, "Decal");
    ASSERT_TRUE(decal);
    // The silent sound object went at the end of the hit's frame.
    EXPECT_FALSE(Child(*decal, "Tarrow_OneShotSound"));
    EXPECT_EQ(runtime.FindComponent<engine::AudioSource>(), nullptr);
    EXPECT_EQ(MaterialOf(*decal).mainTexture.Get(), Asset<engine::Texture>("dents"));
}

TEST_F(HitEffectTest, AtlasCellsAreDrawnEvenlyOverTheWholeAtlas) {
    const std::pair<int, int> atlases[] = {{2, 2}, {4, 2}};
    Prototype().lifetime = 100;  // every decal stays until counted
    for (auto [framesX, framesY] : atlases) {
        SCOPED_TRACE(std::to_string(framesX) + " x " + std::to_string(framesY));
        Prototype().framesX = framesX;
        Prototype().framesY = framesY;
        SceneObject& wall = Wall("Wall", "stone");
        // An even draw gives about 100 decals per cell: 400 shots for 2 x 2, 800 for 4 x 2.
        const int shots = 100 * framesX * framesY;
        Shoot(shots);
        std::map<std::pair<int, int>, int> counts;
        // Every shot must have reached the wall and become its direct child; a ray stopped by an
        // earlier decal would leave the count short.
        ASSERT_EQ(wall.GetTransform().ChildCount(), static_cast<size_t>(shots));
        for (size_t i = 0; i < wall.GetTransform().ChildCount(); ++i) {
            const Tarrow::AtlasCell cell = CellOf(wall.GetTransform().Child(i).GetObject(), framesX, framesY);
            ++counts[{cell.column, cell.row}];
        }
        // A draw that left out the last column or row would fail here, with fewer distinct cells
        // than the atlas has.
        ASSERT_EQ(counts.size(), static_cast<size_t>(framesX * framesY));
        for (const auto& [cell, n] : counts) {
            EXPECT_TRUE(cell.first >= 0 && cell.first < framesX && cell.second >= 0 && cell.second < framesY);
            // The spread of an even draw is about 9 per cell, so 60 to 140 leaves more than four
            // standard deviations either side: chance failures are rare, yet a clearly lopsided
            // draw is caught.
            EXPECT_GT(n, 60) << cell.first << "," << cell.second;
            EXPECT_LT(n, 140) << cell.first << "," << cell.second;
        }
        runtime.Destroy(wall);
        Step();
    }
}

struct UntexturedCase {
    const char* sound;  // null: none
    bool particle;      // the 0.6 s sparks
    float lifetime;     // the copy's lifetime afterwards
};

TEST_F(HitEffectTest, WithoutTextureTheDecalIsInvisibleAndLastsAsLongAsItsEffects) {
    const UntexturedCase cases[] = {
        {"clang", true, 0.7f}, {"long", true, 2},       {"thud", false, 0.4f},
        {nullptr, true, 0.6f}, {nullptr, false, 3.75f},
    };
    // Kept outside the loop because the cases clear and restore the entry's particle link.
    engine::ParticleSystem* sparks = Template("Sparks").GetComponent<engine::ParticleSystem>();
    for (const UntexturedCase& c : cases) {
        SCOPED_TRACE(std::string(c.sound ? c.sound : "silent") + (c.particle ? " with sparks" : ""));
        HitEffect::SurfaceData& metal = Prototype().surfaces[0];
        metal.hitSound = c.sound ? Asset<engine::AudioClip>(c.sound) : nullptr;
        metal.hitParticle = c.particle ? sparks : nullptr;
        SceneObject& plate = Wall("Plate", "metal");
        Shoot(1, false);

        SceneObject* decal = Child(plate, "Decal");
        ASSERT_TRUE(decal);
        EXPECT_EQ(decal->GetComponent<HitEffect>()->lifetime, c.lifetime);
        EXPECT_EQ(MaterialOf(*decal).mainTexture.Get(), nullptr);
        EXPECT_EQ(MaterialOf(*decal).color, engine::Color::Clear());
        // No fade: it goes as soon as its lifetime is up.
        Simulate(c.lifetime - 0.05f);
        EXPECT_TRUE(Child(plate, "Decal"));
        Simulate(0.1f);
        EXPECT_FALSE(Child(plate, "Decal"));
        runtime.Destroy(plate);
        Step();
    }
    EXPECT_EQ(Prototype().lifetime, 3.75f) << "the template keeps its lifetime";
}

TEST_F(HitEffectTest, TexturedDecalFadesAfterItsLifetimeThenGoes) {
    Prototype().lifetime = 0.5f;
    SceneObject& plate = Wall("Plate", "metal");
    Shoot();
    SceneObject* decal = Child(plate, "Decal");
    ASSERT_TRUE(decal);
    Simulate(0.45f);
    EXPECT_EQ(MaterialOf(*decal).color.a, 1);
    Simulate(0.55f);  // half a second into the fade
    ASSERT_TRUE(Child(plate, "Decal"));
    EXPECT_NEAR(MaterialOf(*decal).color.a, 0.5f, 0.05f);
    Simulate(0.6f);
    EXPECT_FALSE(Child(plate, "Decal"));
}

TEST_F(HitEffectTest, RemovalIsTheRoutineNamedRemoveDecal) {
    Prototype().lifetime = 0.5f;
    SceneObject& plate = Wall("Plate", "metal");
    Shoot();
    SceneObject* decal = Child(plate, "Decal");
    ASSERT_TRUE(decal);
    // The routine is found by its name as text, so renaming it breaks this call. Stopping it holds
    // back both fade and removal: after 3 s, twice the normal 1.5 s, the decal is still there at
    // full alpha.
    decal->GetComponent<HitEffect>()->StopRoutine("RemoveDecal");
    Simulate(3);
    EXPECT_TRUE(Child(plate, "Decal"));
    EXPECT_EQ(MaterialOf(*decal).color.a, 1);
}

TEST_F(HitEffectTest, DeactivatingTheHitObjectRemovesItsDecalsAtOnce) {
    SceneObject& zombie = Wall("Zombie", "metal");
    Shoot(2);
    ASSERT_EQ(zombie.GetTransform().ChildCount(), 2u);
    zombie.SetActive(false);
    Step();
    EXPECT_EQ(zombie.GetTransform().ChildCount(), 0u);
    // Searches the whole scene, so a decal, sound or particle object that had merely been detached
    // from the zombie would be found too.
    EXPECT_EQ(runtime.FindObject("Decal"), nullptr);
    EXPECT_EQ(runtime.FindObject("Tarrow_OneShotSound"), nullptr);
    EXPECT_EQ(runtime.FindObject("Sparks"), nullptr);
}

TEST_F(HitEffectTest, TriggerHitsAreIgnoredAndAMissingTemplateIsReported) {
    SceneObject& zone = Wall("Zone", "metal");
    zone.GetComponent<engine::BoxCollider>()->isTrigger = true;
    Shoot();
    EXPECT_EQ(runtime.FindObject("Decal"), nullptr);
    // A ray that meets only a trigger counts as a miss, not as a mistake to report.
    EXPECT_TRUE(log.Texts().empty()) << ::testing::PrintToString(log.Texts());

    runtime.Destroy(zone);
    Wall("Plate", "metal");
    // Completes the zone's removal before the next shot; no shots are pending, so nothing is fired
    // in this frame.
    Step();
    shooter.effect = nullptr;
    Shoot();
    EXPECT_EQ(runtime.FindObject("Decal"), nullptr);
    // Exactly one message for the one shot, and no decal.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"ERROR: Decal Object is not setup!"});
}

TEST_F(HitEffectTest, TemplateWithoutRendererIsRemovedAfterItsLifetime) {
    // A live object serves as the template here: copies start from it the same way.
    SceneObject& bare = Create("Bare");
    auto& effect = bare.AddComponent<HitEffect>();
    effect.lifetime = 0.3f;
    effect.generic.hitTexture = Asset<engine::Texture>("dust");
    shooter.effect = effect;
    SceneObject& wall = Wall("Wall", "plain", {0, 0, 8});
    Shoot();
    // The template is itself a live object named "Bare", so the search is limited to the wall's
    // children, where only the copy can be.
    ASSERT_TRUE(Child(wall, "Bare"));
    // Just past the 0.3 s lifetime: with no renderer there is nothing to fade, and the copy must
    // go without the extra second.
    Simulate(0.35f);
    EXPECT_FALSE(Child(wall, "Bare"));
}

}  // namespace
