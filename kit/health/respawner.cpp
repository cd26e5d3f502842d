/*
 * Runs the hide, wait and return cycle as a coroutine on a separate timer object. StartRespawn
 * picks between destroying the body and starting RespawnRoutine, which hides the body, counts
 * down, shows it again and may hand over to GrowBack. The body can vanish during any wait, so the
 * references are tested again after each one. Every way out after such a test also disposes of the
 * timer object, either at once or by tying it to the spawn sound.
 */
#include "kit/health/respawner.h"

#include "engine/core/runtime.h"
#include "engine/math/interpolate.h"
#include "kit/utils/audio.h"
#include "kit/utils/component_extensions.h"
#include "kit/utils/event_handler.h"

namespace Tarrow {

void Respawner::Describe(engine::ClassBuilder<Respawner>& c) {
    c.Field("spawnMode", &Respawner::spawnMode)
        .Field("minRespawnTime", &Respawner::minRespawnTime)
        .Field("maxRespawnTime", &Respawner::maxRespawnTime)
        .Field("spawnSFX", &Respawner::spawnSFX)
        .Field("smoothScale", &Respawner::smoothScale)
        .Field("scaleSpeed", &Respawner::scaleSpeed)
        .Field("RespawnStarted", &Respawner::RespawnStarted)
        .Field("RespawnEnded", &Respawner::RespawnEnded)
        .Field("progress", &Respawner::progress)
        .Field("seconds", &Respawner::seconds);
}
ENGINE_REGISTER_CLASS(Respawner);

void Respawner::Created() {
    nativePosition = GetTransform().Position();
    nativeRotation = GetTransform().Rotation();
}

void Respawner::StartRespawn(engine::SceneObject& bodyObj, float delay) {
    engine::Runtime* runtime = bodyObj.GetRuntime();
    if (!runtime) return;  // a template never dies
    auto* respawner = bodyObj.GetComponent<Respawner>();
    if (!respawner) {
        runtime->Destroy(bodyObj, delay);
        return;
    }
    EmptyMono& mono = ComponentExtensions::SpawnEmptyMonoObject(*runtime, "respawTimerOf-" + bodyObj.Name());
    mono.StartRoutine(
        RespawnRoutine(engine::Ref<Respawner>(*respawner), engine::Ref<EmptyMono>(mono), delay));
}

engine::Routine Respawner::RespawnRoutine(engine::Ref<Respawner> respawner, engine::Ref<EmptyMono> timer,
                                          float delay) {
    engine::Runtime& runtime = timer->GetRuntime();
    // Objects go only at the end of a frame, so the body can vanish only
    // across a wait; the timer object then goes with the cycle.
    auto endQuietly = [&runtime, timer] {
        if (EmptyMono* t = timer.Get()) runtime.Destroy(t->GetObject());
    };
    if (delay > 0) co_await engine::WaitSeconds{delay};
    if (!respawner) co_return endQuietly();
    // Listeners run while the body is still active; it is hidden right after them.
    respawner->RespawnStarted.Invoke(runtime);
    respawner->GetObject().SetActive(false);

    // Hidden: count the drawn time down.
    const float respawnTime = runtime.GetRandom().Range(respawner->minRespawnTime, respawner->maxRespawnTime);
    float crTime = 0;
    // A drawn time of 0 skips the loop, which also keeps the division for progress away from zero.
    // With 16 seconds drawn and 4 passed, seconds reads 12 and progress 0.25.
    while (crTime < respawnTime) {
        respawner->seconds = engine::math::RoundToInt(respawnTime - crTime);
        respawner->progress = crTime / respawnTime;
        co_await engine::NextFrame{};
        if (!respawner) co_return endQuietly();
        crTime += runtime.GetTime().frameDelta;
    }
    // The loop ends without writing its last state, so the finished values are set here.
    respawner->seconds = 0;
    respawner->progress = 1;
    engine::SceneObject& body = respawner->GetObject();
    // The body is active and in its place before "OnRespawn" is sent, and Health answers that
    // event by restoring its points. No wait lies between the last test of the reference and the
    // growth, so it needs no further test here.
    body.SetActive(true);
    if (respawner->spawnMode == ESpawnMode::StartPosition)
        body.GetTransform().SetPositionAndRotation(respawner->nativePosition, respawner->nativeRotation);
    Utils::EventHandler::Send(body, "OnRespawn");
    respawner->RespawnEnded.Invoke(runtime);

    // Both references are copied before the growth, because the respawner may be gone when that
    // ends. With smoothScale on, the sound is played only after the growth.
    const engine::Ref<engine::AudioClip> sound = respawner->spawnSFX;
    const engine::Ref<engine::Transform> bodyTransform = respawner->GetTransform();
    if (respawner->smoothScale) co_await GrowBack(bodyTransform, respawner->scaleSpeed);

    engine::Transform* place = bodyTransform.Get();
    if (!sound || !place) co_return endQuietly();
    // The timer object lives as long as the spawn sound and goes with it.
    engine::Transform& soundObject = Utils::Audio::PlayClipAtPoint(sound, place->Position(), 0);
    if (EmptyMono* t = timer.Get()) t->GetTransform().SetParent(&soundObject, true);
}

// The body must exist at the call, since its scale is read before the first wait. The speed must
// be above 0 or the loop would not end; at 5, growing from 0.1 to 1 takes about 0.18 seconds.
engine::Routine Respawner::GrowBack(engine::Ref<engine::Transform> body, float scaleSpeed) {
    const engine::Vec3 nativeScale = body->LocalScale();
    const engine::Time& time = body->GetRuntime().GetTime();
    float crTime = 0.1f;
    while (crTime < 1) {
        crTime += time.smoothDelta * scaleSpeed;
        body->SetLocalScale(nativeScale * crTime);
        co_await engine::NextFrame{};
        if (!body) co_return;
    }
    // The last step can overshoot: steps of 0.2 run 0.3, 0.5, 0.7, 0.9, 1.1. This puts the exact
    // size back.
    body->SetLocalScale(nativeScale);
}

}  // namespace Tarrow
