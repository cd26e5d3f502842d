#include "engine/assets/scene_builder.h"

#include <algorithm>

#include "engine/assets/template_asset.h"
#include "engine/core/class_info.h"
#include "engine/core/data_codec.h"

namespace engine {
namespace {

class BuildReader : public DataReader {
public:
    BuildReader(const std::map<std::string, SceneObject*, std::less<>>& ids, const AssetStore& assets)
        : m_ids(ids), m_assets(assets) {}
    SceneObject* ResolveObject(std::string_view id) override {
        if (id.starts_with("template:")) {
            auto* t = m_assets.Find<TemplateAsset>(id.substr(9));
            return t && !t->tree.Empty() ? &t->Root() : nullptr;
        }
        auto it = m_ids.find(id);
        return it == m_ids.end() ? nullptr : it->second;
    }
    Asset* ResolveAsset(std::string_view name) override { return m_assets.FindAny(name); }

private:
    const std::map<std::string, SceneObject*, std::less<>>& m_ids;
    const AssetStore& m_assets;
};

const char* const kObjectKeys[] = {"id",         "name",     "tag",      "layer", "active",
                                   "parent",     "position", "rotation", "scale", "keepAcrossLoads",
                                   "components", "children"};
const char* const kComponentKeys[] = {"class", "enabled", "fields"};

template <size_t N>
bool Known(const std::string& key, const char* const (&keys)[N]) {
    return std::any_of(std::begin(keys), std::end(keys), [&](const char* k) { return key == k; });
}

}  // namespace

bool SceneBuilder::Refuse(const std::string& object, const std::string& component,
                          const std::string& message) {
    if (!m_error.empty()) return false;
    m_error = m_file + ": object '" + object + "'";
    if (!component.empty()) m_error += ", component '" + component + "'";
    m_error += ": " + message;
    return false;
}

Result<std::vector<ObjectTree>> SceneBuilder::BuildObjects(const Data& objects) {
    std::vector<ObjectTree> roots;
    if (!BuildAll(objects, roots)) return Fail(m_error);
    return roots;
}

bool SceneBuilder::BuildAll(const Data& objects, std::vector<ObjectTree>& roots) {
    if (!objects.IsArray()) return Refuse("-", "", "\"objects\" must be an array of objects");
    std::vector<ObjectTree> built;
    std::vector<std::pair<SceneObject*, std::string>> parentLinks;
    for (const Data& entry : objects.Items()) {
        ObjectTree tree;
        if (!CreateObject(entry, nullptr, tree, built, parentLinks)) return false;
        built.push_back(std::move(tree));
    }
    // Objects placed by "parent": link them, refusing cycles, then gather each tree.
    for (auto& [child, parentId] : parentLinks) {
        auto it = m_ids.find(parentId);
        if (it == m_ids.end()) return Refuse(child->Name(), "", "dangling parent '" + parentId + "'");
        SceneObject* parent = it->second;
        if (parent == child || parent->GetTransform().IsChildOf(child->GetTransform()))
            return Refuse(child->Name(), "", "parent '" + parentId + "' makes a cycle in the hierarchy");
        child->GetTransform().SetParent(&parent->GetTransform(), false);
    }
    if (!parentLinks.empty()) {
        // Re-home every object into the tree of its root.
        std::vector<std::unique_ptr<SceneObject>> all;
        for (auto& t : built)
            for (auto& o : t.objects) all.push_back(std::move(o));
        std::vector<ObjectTree> regrouped;
        std::map<const Transform*, size_t> treeOfRoot;
        for (auto& o : all)
            if (!o->GetTransform().Parent()) {
                treeOfRoot[&o->GetTransform()] = regrouped.size();
                regrouped.emplace_back();
                regrouped.back().objects.push_back(std::move(o));
            }
        for (auto& o : all)
            if (o) regrouped[treeOfRoot[&o->GetTransform().Root()]].objects.push_back(std::move(o));
        built = std::move(regrouped);
    }
    // Fields last: every object and component of the file exists by now.
    BuildReader reader(m_ids, m_assets);
    for (const PendingFields& p : m_pending) {
        const ClassInfo& cls = p.component->Class();
        reader.path.clear();
        if (!ReadFields(cls.fields, cls.self(*p.component), *p.fields, reader, cls.name))
            return Refuse(p.objectName, cls.name, reader.Error());
    }
    for (auto& t : built) roots.push_back(std::move(t));
    return true;
}

bool SceneBuilder::CreateObject(const Data& entry, SceneObject* parent, ObjectTree& tree,
                                std::vector<ObjectTree>& roots,
                                std::vector<std::pair<SceneObject*, std::string>>& parentLinks) {
    if (!entry.IsObject()) return Refuse("-", "", "an object must be a JSON object");
    std::string name = "Object";
    if (const Data* n = entry.Find("name")) {
        if (!n->IsString()) return Refuse("-", "", "\"name\" must be a string");
        name = n->String();
    }
    for (const auto& [key, value] : entry.Members())
        if (!Known(key, kObjectKeys)) return Refuse(name, "", "unknown key '" + key + "'");

    SceneObject& o = tree.objects.empty() && !parent ? tree.Add(name) : tree.Add(name, parent);
    BuildReader reader(m_ids, m_assets);
    auto readKey = [&](const char* key, auto& value) {
        if (const Data* d = entry.Find(key)) {
            reader.path = key;
            if (!ReadData(*d, value, reader)) return Refuse(name, "", reader.Error());
        }
        return true;
    };
    std::string id, tag = o.Tag(), parentId;
    int layer = 0;
    bool active = true, keep = false;
    Vec3 position(0), scale(1);
    Quat rotation = IdentityRotation();
    if (!readKey("id", id) || !readKey("tag", tag) || !readKey("layer", layer) ||
        !readKey("active", active) || !readKey("position", position) || !readKey("rotation", rotation) ||
        !readKey("scale", scale) || !readKey("keepAcrossLoads", keep) || !readKey("parent", parentId))
        return false;
    if (layer < 0 || layer > 31)
        return Refuse(name, "", "field 'layer': " + std::to_string(layer) + " is outside 0..31");
    if (!id.empty()) {
        if (!m_ids.emplace(id, &o).second) return Refuse(name, "", "duplicate id '" + id + "'");
    }
    if (!parentId.empty()) {
        if (parent) return Refuse(name, "", "a nested object cannot also name a \"parent\"");
        parentLinks.emplace_back(&o, parentId);
    }
    o.SetTag(tag);
    o.SetLayer(layer);
    o.SetActive(active);
    o.SetKeepAcrossLoads(keep);
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalRotation(rotation);
    o.GetTransform().SetLocalScale(scale);

    if (const Data* comps = entry.Find("components")) {
        if (!comps->IsArray()) return Refuse(name, "", "\"components\" must be an array");
        for (const Data& c : comps->Items()) {
            const Data* cls = c.IsObject() ? c.Find("class") : nullptr;
            if (!cls || !cls->IsString()) return Refuse(name, "", "a component needs a \"class\" name");
            for (const auto& [key, value] : c.Members())
                if (!Known(key, kComponentKeys))
                    return Refuse(name, cls->String(), "unknown key '" + key + "'");
            const ClassInfo* info = ClassRegistry::Find(cls->String());
            if (!info) return Refuse(name, cls->String(), "unknown class '" + cls->String() + "'");
            if (!info->create)
                return Refuse(name, cls->String(), "class '" + cls->String() + "' cannot be created");
            Component& comp = o.AddComponent(*info);
            if (const Data* en = c.Find("enabled")) {
                if (!en->IsBool()) return Refuse(name, cls->String(), "\"enabled\" must be true or false");
                comp.SetEnabled(en->Bool());
            }
            if (const Data* fields = c.Find("fields")) m_pending.push_back({&comp, fields, name});
        }
    }
    if (const Data* children = entry.Find("children")) {
        if (!children->IsArray()) return Refuse(name, "", "\"children\" must be an array");
        for (const Data& child : children->Items())
            if (!CreateObject(child, &o, tree, roots, parentLinks)) return false;
    }
    return true;
}

}  // namespace engine
