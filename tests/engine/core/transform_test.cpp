#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/rotation.h"
#include "support/fixture.h"

using engine::Mat4;
using engine::Quat;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;

namespace {

// root -> a -> b -> c -> d (a deep chain with turns and uneven scales),
// root -> side, and a second root "other" to move things under.
class TransformTest : public testing_support::RuntimeTest {
protected:
    TransformTest() {
        root = Make("root", nullptr, {1, 2, 3}, {10, 20, 30}, {2, 1, 0.5f});
        a = Make("a", root, {0, 1, 0}, {0, 45, 0}, {1, 3, 1});
        b = Make("b", a, {2, 0, 0}, {30, 0, 10}, {0.5f, 0.5f, 2});
        c = Make("c", b, {0, 0, 1.5f}, {-20, 70, 0}, {1, 1, 1});
        d = Make("d", c, {0.25f, -1, 0}, {0, 0, 90}, {3, 1, 1});
        side = Make("side", root, {-1, 0, 0}, {0, -30, 0}, {1, 1, 1});
        other = Make("other", nullptr, {-4, 0, 1}, {0, -90, 5}, {1, 2, 1});
    }

    Transform* Make(const char* name, Transform* parent, Vec3 p, Vec3 euler, Vec3 s) {
        Transform& t = Create(name, parent).GetTransform();
        t.SetLocalPosition(p);
        t.SetLocalEulerAngles(euler);
        t.SetLocalScale(s);
        return &t;
    }
    std::vector<Transform*> All() const { return {root, a, b, c, d, side, other}; }

    // Every world value of every transform, so that every cache is filled
    // before the next change.
    void ReadAll() const {
        for (Transform* t : All()) {
            t->Position();
            t->Rotation();
            t->WorldScale();
            t->WorldToLocal();
        }
    }

    // Each tree's world values must be exactly those of a fresh copy of it
    // (same local values, nothing read before): a stale cache shows as a difference.
    void ExpectFresh(const std::string& after) const {
        for (Transform* t : All()) {
            if (t->Parent()) continue;
            engine::ObjectTree copy = engine::CopyTree(t->GetObject());
            CopyLocalsExactly(*t, copy.Root().GetTransform());
            ExpectSame(*t, copy.Root().GetTransform(), after);
        }
    }
    // Copying sets the rotation through SetLocalRotation, which normalises it
    // again (last bits may move); the described fields are the stored values.
    static void CopyLocalsExactly(const Transform& from, Transform& to) {
        const engine::ClassInfo& cls = engine::ClassOf<Transform>();
        for (const char* field : {"localPosition", "localRotation", "localScale"})
            cls.FindField(field)->access->Copy(cls.self(to), cls.self(const_cast<Transform&>(from)));
        for (size_t i = 0; i < from.ChildCount(); ++i) CopyLocalsExactly(from.Child(i), to.Child(i));
    }
    static void ExpectSame(const Transform& live, const Transform& fresh, const std::string& after) {
        const std::string what = live.GetObject().Name() + " after " + after;
        const Vec3 point(0.3f, -2, 5), direction(1, 1, 0);
        EXPECT_EQ(live.LocalToWorld(), fresh.LocalToWorld()) << what;
        EXPECT_EQ(live.WorldToLocal(), fresh.WorldToLocal()) << what;
        EXPECT_EQ(live.Position(), fresh.Position()) << what;
        EXPECT_EQ(live.Rotation(), fresh.Rotation()) << what;
        EXPECT_EQ(live.WorldScale(), fresh.WorldScale()) << what;
        EXPECT_EQ(live.EulerAngles(), fresh.EulerAngles()) << what;
        EXPECT_EQ(live.Forward(), fresh.Forward()) << what;
        EXPECT_EQ(live.ToWorldPoint(point), fresh.ToWorldPoint(point)) << what;
        EXPECT_EQ(live.ToLocalPoint(point), fresh.ToLocalPoint(point)) << what;
        EXPECT_EQ(live.ToLocalDirection(direction), fresh.ToLocalDirection(direction)) << what;
        ASSERT_EQ(live.ChildCount(), fresh.ChildCount()) << what;
        for (size_t i = 0; i < live.ChildCount(); ++i) ExpectSame(live.Child(i), fresh.Child(i), after);
    }

    Transform *root, *a, *b, *c, *d, *side, *other;
};

TEST_F(TransformTest, EveryReadAfterEveryKindOfChangeIsExact) {
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // Applied one after another, each on top of the ones before.
    const Change changes[] = {
        {"a leaf's local position",
         [&] {
             d->SetLocalPosition({1, 1, 1});
         }},
        {"a leaf's world position",
         [&] {
             d->SetPosition({5, -2, 7});
         }},
        {"a middle local rotation",
         [&] {
             b->SetLocalRotation(engine::math::Euler({0, 10, 80}));
         }},
        {"a middle world rotation",
         [&] {
             c->SetRotation(engine::math::Euler({15, 25, 35}));
         }},
        {"the root moved",
         [&] {
             root->SetPosition({-3, 4, 0.5f});
         }},
        {"the root turned",
         [&] {
             root->Rotate({0, 33, 0}, engine::Space::World);
         }},
        {"a middle scale",
         [&] {
             a->SetLocalScale({0.25f, 2, 2});
         }},
        {"the root scaled",
         [&] {
             root->SetLocalScale({1, 1, 4});
         }},
        {"a translate in own axes",
         [&] {
             c->Translate({0, 0, 2});
         }},
        {"a look at", [&] { b->LookAt(Vec3(10, 0, 10)); }},
        {"a rotate around",
         [&] {
             d->RotateAround({0, 0, 0}, {0, 1, 0}, 40);
         }},
        {"a re-parent keeping the world pose", [&] { b->SetParent(other, true); }},
        {"the new parent moved",
         [&] {
             other->SetLocalPosition({0, 9, 0});
         }},
        {"a re-parent keeping the local pose", [&] { c->SetParent(side, false); }},
        {"a re-parent to no parent", [&] { b->SetParent(nullptr, true); }},
        {"a re-parent under a scaled parent", [&] { other->SetParent(a, true); }},
        {"a sibling order change", [&] { side->SetSiblingIndex(0); }},
        {"a parent moved twice between reads",
         [&] {
             a->SetLocalPosition({1, 0, 0});
             a->SetLocalPosition({2, 0, 0});
         }},
        {"a change below, then above",
         [&] {
             d->SetLocalPosition({0, 0, 3});
             root->SetLocalRotation(engine::math::Euler({5, 5, 5}));
         }},
    };
    for (const Change& change : changes) {
        ReadAll();
        change.apply();
        ExpectFresh(change.what);
    }
}

TEST_F(TransformTest, ReadingOnlyAChildRefreshesWhatItNeedsAndNoMore) {
    // The parent's cache is filled through its child; a later parent move must still reach both.
    d->Position();
    a->SetLocalPosition({0, 5, 0});
    EXPECT_NE(d->Position(), Vec3(0));
    c->SetLocalEulerAngles({0, 90, 0});
    ExpectFresh("a child read, then its parents moved");
}

TEST_F(TransformTest, PoseReadsGiveTheWholeMatrixsBits) {
    // A pose read builds no matrix; its origin must still be the bits of the
    // chain's whole product, which is written out here: -0, zero and
    // negative scales, tiny, huge and non-finite values included.
    const float values[] = {0.0f, -0.0f, 1.0f, -2.5f, 1e-40f, -3e7f, 0.1f, 7.0f, INFINITY};
    uint32_t seed = 12345;
    auto pick = [&](int limit) {
        seed = seed * 1664525u + 1013904223u;
        return values[(seed >> 8) % static_cast<uint32_t>(limit)];
    };
    auto localOf = [](const Transform& t) {
        return glm::translate(Mat4(1), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
               glm::scale(Mat4(1), t.LocalScale());
    };
    auto same = [](const auto& x, const auto& y) {
        std::array<uint32_t, sizeof x / sizeof(uint32_t)> bx, by;
        std::memcpy(bx.data(), &x, sizeof x);
        std::memcpy(by.data(), &y, sizeof y);
        return bx == by;
    };
    const std::vector<Transform*> chain = {root, a, b, c, d};
    for (int i = 0; i < 400; ++i) {
        const int limit = i < 300 ? 8 : 9;  // the last ones with infinities
        for (Transform* t : {root, a, c, d}) {
            t->SetLocalPosition({pick(limit), pick(limit), pick(limit)});
            t->SetLocalRotation(Quat(pick(8) + 0.5f, pick(8), pick(8), pick(8)));
            t->SetLocalScale({pick(8), pick(8), pick(8)});
        }
        Mat4 product(1);
        for (size_t k = 0; k < chain.size(); ++k) {
            Transform& t = *chain[k];
            product = k == 0 ? localOf(t) : product * localOf(t);
            const std::string what = "case " + std::to_string(i) + ", " + t.GetObject().Name();
            const Vec3 origin = t.Position();
            EXPECT_TRUE(same(origin, Vec3(product[3]))) << what;
            // A pose read is enough for the next change to show in the version.
            const uint64_t version = t.PoseVersion();
            t.SetLocalScale(t.LocalScale());
            EXPECT_NE(t.PoseVersion(), version) << what;
            EXPECT_TRUE(same(t.LocalToWorld(), product)) << what;
            EXPECT_TRUE(same(t.Position(), origin)) << what;
        }
    }
}

TEST_F(TransformTest, ReParentingKeepsTheWorldPoseOrTheLocalPose) {
    ReadAll();
    const Vec3 worldPosition = b->Position();
    const Quat worldRotation = b->Rotation();
    b->SetParent(other, true);
    EXPECT_NEAR(glm::distance(b->Position(), worldPosition), 0, 1e-4f);
    EXPECT_NEAR(engine::math::Angle(b->Rotation(), worldRotation), 0, 0.01f);

    const Vec3 local = c->LocalPosition();
    c->SetParent(root, false);
    EXPECT_EQ(c->LocalPosition(), local);
    EXPECT_EQ(c->Position(), Vec3(root->LocalToWorld() * engine::Vec4(local, 1)));
}

TEST_F(TransformTest, PoseAndHierarchyVersionsBumpForWhatChanged) {
    auto versions = [&] {
        std::vector<std::pair<uint64_t, uint64_t>> v;
        for (Transform* t : All()) v.emplace_back(t->PoseVersion(), t->HierarchyVersion());
        return v;
    };
    // Indices into All(): root a b c d side other.
    struct Case {
        const char* what;
        std::function<void()> apply;
        std::vector<bool> poseChanged, hierarchyChanged;
    };
    const Case cases[] = {
        {"a moved",
         [&] {
             a->SetLocalPosition({0, 2, 0});
         },
         {false, true, true, true, true, false, false},
         {false, false, false, false, false, false, false}},
        {"b re-parented",
         [&] { b->SetParent(other, true); },
         {false, false, true, true, true, false, false},
         {false, false, true, true, true, false, false}},
        {"other moved",
         [&] {
             other->SetLocalPosition({1, 1, 1});
         },
         {false, false, true, true, true, false, true},
         {false, false, false, false, false, false, false}},
        {"d detached",
         [&] { d->SetParent(nullptr, false); },
         {false, false, false, false, true, false, false},
         {false, false, false, false, true, false, false}},
    };
    for (const Case& k : cases) {
        ReadAll();
        const auto before = versions();
        k.apply();
        ReadAll();
        const auto after = versions();
        for (size_t i = 0; i < before.size(); ++i) {
            const std::string name = All()[i]->GetObject().Name();
            EXPECT_EQ(after[i].first != before[i].first, k.poseChanged[i]) << k.what << ": pose of " << name;
            EXPECT_EQ(after[i].second != before[i].second, k.hierarchyChanged[i])
                << k.what << ": hierarchy of " << name;
        }
    }
}

}  // namespace

namespace {

bool Finite(const Mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

// A pose that is not finite is refused whatever the way it comes: the
// transform keeps its pose (so nothing below it is poisoned) and says so in
// one line, and only once until it takes a finite value again.
TEST_F(TransformTest, APoseThatIsNotFiniteIsRefusedInOneLineAndThePoseKept) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"world position",
         [&] {
             b->SetPosition({nan, 0, 0});
         }},
        {"local position",
         [&] {
             b->SetLocalPosition({0, inf, 0});
         }},
        {"translation",
         [&] {
             b->Translate({0, 0, -inf}, engine::Space::World);
         }},
        {"world rotation", [&] { b->SetRotation(Quat(nan, 0, 0, 1)); }},
        {"local Euler angles",
         [&] {
             b->SetLocalEulerAngles({inf, 0, 0});
         }},
        {"a turn by an infinite angle", [&] { b->Rotate(engine::kUp, inf); }},
        {"a look at no point", [&] { b->LookAt(Vec3(nan)); }},
        {"a forward along infinity",
         [&] {
             b->SetForward({inf, 0, 1});
         }},
        {"a turn around an infinite point", [&] { b->RotateAround(Vec3(inf), engine::kUp, 10); }},
        {"local scale",
         [&] {
             b->SetLocalScale({1, nan, 1});
         }},
    };
    for (const Case& k : cases) {
        // Taking its own pose again ends what an earlier case refused.
        b->SetLocalPosition(b->LocalPosition());
        b->SetLocalRotation(b->LocalRotation());
        b->SetLocalScale(b->LocalScale());
        ReadAll();
        const Vec3 position = b->LocalPosition(), scale = b->LocalScale();
        const Quat rotation = b->LocalRotation();
        log.Clear();
        k.apply();
        k.apply();
        EXPECT_EQ(b->LocalPosition(), position) << k.what;
        EXPECT_EQ(b->LocalRotation(), rotation) << k.what;
        EXPECT_EQ(b->LocalScale(), scale) << k.what;
        for (Transform* t : All())
            EXPECT_TRUE(Finite(t->LocalToWorld()) && Finite(t->WorldToLocal()))
                << t->GetObject().Name() << " after " << k.what;
        ASSERT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u) << k.what;
        EXPECT_NE(log.Texts().front().find("Transform of 'b': the "), std::string::npos)
            << log.Texts().front();
        ExpectFresh(k.what);
    }

    // A finite value is taken again, and the next bad one is told again.
    log.Clear();
    b->SetLocalPosition({1, 2, 3});
    b->SetLocalPosition({nan, 2, 3});
    b->SetLocalPosition({nan, 2, 3});
    EXPECT_EQ(b->LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{
                  "Transform of 'b': the position (NaN, 2, 3) is not finite; it keeps (1, 2, 3)"});
}

TEST_F(TransformTest, ReParentingUnderAParentScaledToNothingKeepsAFinitePose) {
    Transform* flat = Make("flat", nullptr, {0, 0, 0}, {0, 0, 0}, {1e-39f, 1, 1});
    d->SetParent(flat, true);
    EXPECT_TRUE(Finite(d->LocalToWorld()));
    EXPECT_TRUE(std::isfinite(d->LocalScale().x));
    EXPECT_FALSE(log.Texts(engine::LogLevel::Warning).empty());
}

}  // namespace

// A root's pose set in one call is the same, bit for bit, as its position
// and rotation set one after the other, for it and everything below it; a
// pose that is not finite is refused and the old one kept.
TEST_F(TransformTest, ARootsPoseInOneCallIsItsPositionThenRotation) {
    const Vec3 p(4, -1, 7);
    const Quat q = glm::normalize(Quat(0.3f, 0.1f, -0.7f, 0.2f)) * 1.0001f;  // slightly off unit
    ReadAll();
    other->SetPosition(p);
    other->SetRotation(q);
    const Vec3 apart = other->Position();
    const Quat apartTurn = other->Rotation();
    other->SetPositionAndRotation({0, 0, 0}, Quat(1, 0, 0, 0));
    ReadAll();
    root->SetPositionAndRotation(p, q);
    other->SetPositionAndRotation(p, q);
    EXPECT_EQ(other->Position(), apart);
    EXPECT_EQ(other->Rotation(), apartTurn);
    EXPECT_EQ(root->LocalRotation(), apartTurn);
    // Below a root moved this way, the world values follow.
    EXPECT_EQ(a->Position(), Vec3(root->LocalToWorld() * glm::vec4(a->LocalPosition(), 1)));

    other->SetPositionAndRotation({std::numeric_limits<float>::quiet_NaN(), 0, 0}, q);
    EXPECT_EQ(other->Position(), apart);
    EXPECT_FALSE(log.Texts().empty());
}

// The physics write-back's setter leaves a root exactly as the general
// setters followed by a fresh read would, whether the root was read before
// or already stale, and everything below it follows.
TEST_F(TransformTest, AFreshRootPoseIsThePoseSetThenRead) {
    const Vec3 p(4, -1, 7);
    const Quat q = glm::normalize(Quat(0.3f, 0.1f, -0.7f, 0.2f)) * 1.0001f;  // slightly off unit
    const Quat unit = glm::normalize(glm::normalize(q));
    other->SetPositionAndRotation(p, q);
    const Vec3 position = other->Position();
    const Quat rotation = other->Rotation();
    for (const bool readBefore : {true, false}) {
        const std::string when = readBefore ? "a read root" : "a stale root";
        root->SetLocalPosition({9, 9, 9});
        if (readBefore) ReadAll();
        const uint64_t before = root->PoseVersion();
        const uint64_t version = root->SetFreshRootPose(p, unit);
        EXPECT_EQ(version, root->FreshPoseVersion()) << when;
        EXPECT_EQ(version, before + (readBefore ? 1 : 0)) << when;  // a stale pose had bumped already
        EXPECT_EQ(root->Position(), position) << when;
        EXPECT_EQ(root->Rotation(), rotation) << when;
        ExpectFresh("SetFreshRootPose on " + when);
    }
}
