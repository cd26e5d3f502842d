#include <gtest/gtest.h>

#include "engine/assets/asset_database.h"
#include "engine/assets/template_asset.h"
#include "engine/render/particle_system.h"
#include "support/fixture.h"
#include "support/project_dir.h"

// A component linking to other templates: to one's object and another's component.
class TemplateLink : public engine::Component {
public:
    engine::Ref<engine::SceneObject> object;
    engine::Ref<engine::ParticleSystem> particles;
    static void Describe(engine::ClassBuilder<TemplateLink>& c) {
        c.Field("object", &TemplateLink::object).Field("particles", &TemplateLink::particles);
    }
};
ENGINE_REGISTER_CLASS(TemplateLink);

namespace {

class TemplateOrderTest : public testing_support::RuntimeTest {};

TEST_F(TemplateOrderTest, TemplatesReachTemplatesOfLaterFiles) {
    // "a" comes first in file order and refers to both later ones.
    testing_support::ProjectDir p("template_order");
    p.Write("project.json", R"({"scenes": []})");
    p.Write("templates/a.json", R"({"name": "Hit", "object": {"name": "Hit", "components": [
        {"class": "TemplateLink", "fields": {"object": "template:Shell", "particles": "template:Sparks"}}]}})");
    p.Write("templates/b.json", R"({"name": "Sparks", "object": {"name": "Sparks", "components": [
        {"class": "ParticleSystem", "fields": {"startLifetime": 0.6}}]}})");
    p.Write("templates/c.json", R"({"name": "Shell", "object": {"name": "Shell", "components": [
        {"class": "TemplateLink", "fields": {"particles": "template:Sparks"}}]}})");
    ASSERT_EQ(engine::AssetDatabase(p.Path()).Load(runtime), std::vector<std::string>{});

    auto root = [&](const char* name) -> engine::SceneObject& {
        return runtime.Assets().Find<engine::TemplateAsset>(name)->Root();
    };
    auto* hit = root("Hit").GetComponent<TemplateLink>();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.Get(), &root("Shell"));
    EXPECT_EQ(hit->particles.Get(), root("Sparks").GetComponent<engine::ParticleSystem>());
    EXPECT_EQ(root("Shell").GetComponent<TemplateLink>()->particles.Get(),
              root("Sparks").GetComponent<engine::ParticleSystem>());
}

}  // namespace
