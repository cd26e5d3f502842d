// Test fixture for physics: a runtime with the physics service, stepped one
// physics step per frame, and builders for the usual test objects.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "support/fixture.h"

namespace testing_support {

// Records the physics callbacks its object receives, as "kind other-object" lines.
class ContactRecorder : public engine::Component {
public:
    std::vector<std::string> events;
    std::vector<engine::Collision> starts, ends;
    void TriggerEnter(engine::Collider& o) override { events.push_back("enter " + o.GetObject().Name()); }
    void TriggerStay(engine::Collider& o) override { events.push_back("stay " + o.GetObject().Name()); }
    void TriggerLeave(engine::Collider& o) override { events.push_back("leave " + o.GetObject().Name()); }
    void CollisionStart(const engine::Collision& c) override {
        events.push_back("start " + c.collider->GetObject().Name());
        starts.push_back(c);
    }
    void CollisionEnd(const engine::Collision& c) override {
        events.push_back("end " + c.collider->GetObject().Name());
        ends.push_back(c);
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& e : events) n += e == line;
        return n;
    }
};

class PhysicsTest : public RuntimeTest {
protected:
    PhysicsTest() : physics(runtime.AddService<engine::PhysicsWorld>(runtime)) {}

    engine::SceneObject& Box(std::string name, engine::Vec3 position, engine::Vec3 size,
                             engine::Transform* parent = nullptr) {
        engine::SceneObject& o = Create(std::move(name), parent);
        o.GetTransform().SetPosition(position);
        o.AddComponent<engine::BoxCollider>().size = size;
        return o;
    }
    engine::SceneObject& Ball(std::string name, engine::Vec3 position, float radius, float mass = 1) {
        engine::SceneObject& o = Create(std::move(name));
        o.GetTransform().SetPosition(position);
        o.AddComponent<engine::SphereCollider>().radius = radius;
        o.AddComponent<engine::RigidBody>().mass = mass;
        return o;
    }
    // A 40 x 1 x 40 floor whose top is at y = 0.
    engine::SceneObject& Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }

    engine::PhysicsWorld& physics;
};

}  // namespace testing_support
