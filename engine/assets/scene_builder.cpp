/*
 * Builds object trees from scene or template data in two phases. BuildTrees creates the objects
 * and components through the recursive CreateObject, then checks and applies the links given by
 * parent ids and regroups the trees to match. ReadObjectFields comes second and fills in component
 * fields, which may refer to objects that appear later in the data. In between, m_ids, m_trees,
 * m_placements and m_pending carry what the first phase learned. m_pending points into both the
 * data and the built objects, so both must stay alive until the second phase ends.
 */
#include "engine/assets/scene_builder.h"

#include <algorithm>
#include <new>

#include "engine/assets/template_asset.h"
#include "engine/core/class_info.h"
#include "engine/core/data_codec.h"

namespace engine {
namespace {

// Resolves references met while reading: object ids of this build, template roots under the
// prefix, and assets by name. It holds a reference to the id map, so ids added after its creation
// are found too.
class BuildReader : public DataReader {
public:
    BuildReader(const std::map<std::string, SceneObject*, std::less<>>& ids, const AssetStore& assets)
        : m_ids(ids), m_assets(assets) {}
    SceneObject* ResolveObject(std::string_view id) override {
        if (id.starts_with("template:")) {
            // The prefix is 9 characters long, so template:Zombie looks up Zombie. A template
            // whose tree is still empty counts as not found.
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

// A key missing from these lists is refused by name, so a misspelt one is reported rather than
// silently ignored; a new key has to be added here as well as read below.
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
    // The first problem is kept and later ones are dropped. The result is false either way, so
    // callers can return it directly.
    if (!m_error.empty()) return false;
    m_error = m_file + ": object '" + object + "'";
    if (!component.empty()) m_error += ", component '" + component + "'";
    m_error += ": " + message;
    return false;
}

Result<std::vector<ObjectTree>> SceneBuilder::BuildObjects(const Data& objects) {
    Result<std::vector<ObjectTree>> built = BuildTrees(objects);
    if (!built) return built;
    if (Result<> read = ReadObjectFields(); !read) return std::move(read).TakeFailure();
    return built;
}

Result<std::vector<ObjectTree>> SceneBuilder::BuildTrees(const Data& objects) {
    std::vector<ObjectTree> roots;
    try {
        if (!BuildAll(objects, roots)) return Fail(m_error);
    } catch (const std::bad_alloc&) {
        return Fail(m_file + ": out of memory while building its objects");
    }
    return roots;
}

Result<> SceneBuilder::ReadObjectFields() {
    // After a refused build the objects are gone and m_pending points at nothing valid, so the
    // stored error is returned again before any of it is used.
    if (!m_error.empty()) return Fail(m_error);
    try {
        if (!ReadPendingFields()) return Fail(m_error);
    } catch (const std::bad_alloc&) {
        return Fail(m_file + ": out of memory while building its objects");
    }
    return {};
}

bool SceneBuilder::BuildAll(const Data& objects, std::vector<ObjectTree>& roots) {
    if (!objects.IsArray()) return Refuse("-", "", "\"objects\" must be an array of objects");
    std::vector<ObjectTree> built;
    for (const Data& entry : objects.Items()) {
        ObjectTree tree;
        // CreateObject writes to the last entry of m_trees, so the entry must exist first; its
        // index matches that of the tree in built.
        m_trees.push_back({nullptr, 1, {}});
        if (!CreateObject(entry, nullptr, 1, tree)) return false;
        built.push_back(std::move(tree));
    }
    // Must pass before linking: it proves that each parent id exists and that no links form a
    // cycle, which the unchecked find below and the walk to Root() rely on.
    if (!CheckParentLinks()) return false;
    // Objects placed by "parent": link them, then gather each tree.
    bool linked = false;
    for (const TreeShape& t : m_trees)
        if (!t.parentId.empty()) {
            t.root->GetTransform().SetParent(&m_ids.find(t.parentId)->second->GetTransform(), false);
            linked = true;
        }
    if (linked) {
        // Re-home every object into the tree of its root.
        std::vector<std::unique_ptr<SceneObject>> all;
        for (auto& t : built)
            for (auto& o : t.objects) all.push_back(std::move(o));
        // Roots are placed first, one new tree each in file order; the rest then follow their
        // root. With A, B (parent A) and C, three trees become [A, B] and [C].
        std::vector<ObjectTree> regrouped;
        std::map<const Transform*, size_t> treeOfRoot;
        for (auto& o : all)
            if (!o->GetTransform().Parent()) {
                treeOfRoot[&o->GetTransform()] = regrouped.size();
                regrouped.emplace_back();
                regrouped.back().objects.push_back(std::move(o));
            }
        // Roots were moved out above and are null by now. The others keep their file order, so a
        // child may come before its own parent when that parent is not the root.
        for (auto& o : all)
            if (o) regrouped[treeOfRoot[&o->GetTransform().Root()]].objects.push_back(std::move(o));
        built = std::move(regrouped);
    }
    for (auto& t : built) roots.push_back(std::move(t));
    return true;
}

bool SceneBuilder::CheckParentLinks() {
    auto tooDeep = [&](size_t tree) {
        return Refuse(m_trees[tree].root->Name(), "",
                      "the hierarchy is more than " + std::to_string(kMaxObjectDepth) +
                          " levels deep (through \"parent\" links)");
    };
    // Levels above each tree's root once it is linked; -1 until known. Each
    // tree is walked once, and every link adds a level, so no chain of links
    // (or cycle) is followed further than the depth limit.
    std::vector<int> above(m_trees.size(), -1);
    for (size_t i = 0; i < m_trees.size(); ++i) {
        std::vector<size_t> waiting;
        // Climbs from tree to tree until one with a known level is met, stacking those passed on
        // the way. A parent inside the tree itself leads back to the same index and is caught as a
        // cycle.
        for (size_t at = i; above[at] < 0;) {
            const TreeShape& t = m_trees[at];
            if (t.parentId.empty()) {
                above[at] = 0;
                break;
            }
            auto parent = m_ids.find(t.parentId);
            if (parent == m_ids.end())
                return Refuse(t.root->Name(), "", "dangling parent '" + t.parentId + "'");
            if (std::find(waiting.begin(), waiting.end(), at) != waiting.end())
                return Refuse(t.root->Name(), "",
                              "parent '" + t.parentId + "' makes a cycle in the hierarchy");
            waiting.push_back(at);
            // A cycle with more trees than the limit ends here as well, reported as too deep.
            if (waiting.size() > static_cast<size_t>(kMaxObjectDepth)) return tooDeep(i);
            at = m_placements.at(parent->second).tree;
        }
        // Unwinds from the top down, so the parent's tree is known at each step. If the parent is
        // at depth 2 of an unlinked tree, above becomes 0 + 2 = 2, and a tree of height 3 then
        // reaches level 5.
        for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
            const Placement& p = m_placements.at(m_ids.find(m_trees[*it].parentId)->second);
            above[*it] = above[p.tree] + p.depth;
            if (above[*it] + m_trees[*it].height > kMaxObjectDepth) return tooDeep(*it);
        }
    }
    return true;
}

// Fields last: every object and component of the file exists by now.
bool SceneBuilder::ReadPendingFields() {
    BuildReader reader(m_ids, m_assets);
    for (const PendingFields& p : m_pending) {
        const ClassInfo& cls = p.component->Class();
        reader.path.clear();
        if (p.fields && !ReadFields(cls.fields, cls.self(*p.component), *p.fields, reader, cls.name))
            return Refuse(p.objectName, cls.name, reader.Error());
    }
    // A second pass, so that a validator sees the fields of the other components already read.
    // Components without fields are validated too.
    for (const PendingFields& p : m_pending)
        for (const auto& validate : p.component->Class().validators)
            if (std::string problem = validate(*p.component); !problem.empty())
                return Refuse(p.objectName, p.component->Class().name, problem);
    return true;
}

bool SceneBuilder::CreateObject(const Data& entry, SceneObject* parent, int depth, ObjectTree& tree) {
    if (!entry.IsObject()) return Refuse("-", "", "an object must be a JSON object");
    std::string name = "Object";
    if (const Data* n = entry.Find("name")) {
        if (!n->IsString()) return Refuse("-", "", "\"name\" must be a string");
        name = n->String();
    }
    // Tested before the object is made, which also bounds the recursion.
    if (depth > kMaxObjectDepth)
        return Refuse(name, "", "nested more than " + std::to_string(kMaxObjectDepth) + " levels deep");
    for (const auto& [key, value] : entry.Members())
        if (!Known(key, kObjectKeys)) return Refuse(name, "", "unknown key '" + key + "'");

    SceneObject& o = tree.objects.empty() && !parent ? tree.Add(name) : tree.Add(name, parent);
    TreeShape& shape = m_trees.back();
    if (!parent) shape.root = &o;
    shape.height = std::max(shape.height, depth);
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
    // A zero scale flattens the object for good: nothing can turn it back.
    if (scale.x == 0 || scale.y == 0 || scale.z == 0)
        return Refuse(name, "", "field 'scale': must not be 0 on any axis");
    // Only objects with an id can be named as a parent, so only they get a placement. emplace does
    // not overwrite, which is how a duplicate shows.
    if (!id.empty()) {
        if (!m_ids.emplace(id, &o).second) return Refuse(name, "", "duplicate id '" + id + "'");
        m_placements[&o] = {m_trees.size() - 1, depth};
    }
    if (!parentId.empty()) {
        if (parent) return Refuse(name, "", "a nested object cannot also name a \"parent\"");
        // Only noted here, as the parent may come later in the file; BuildAll makes the link.
        shape.parentId = parentId;
    }
    o.SetTag(tag);
    o.SetLayer(layer);
    o.SetActive(active);
    o.SetKeepAcrossLoads(keep);
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalRotation(rotation);
    o.GetTransform().SetLocalScale(scale);

    if (!ReadComponents(entry, name, o)) return false;
    if (const Data* children = entry.Find("children")) {
        if (!children->IsArray()) return Refuse(name, "", "\"children\" must be an array");
        for (const Data& child : children->Items())
            if (!CreateObject(child, &o, depth + 1, tree)) return false;
    }
    return true;
}

bool SceneBuilder::ReadComponents(const Data& entry, const std::string& name, SceneObject& o) {
    const Data* comps = entry.Find("components");
    if (!comps) return true;
    if (!comps->IsArray()) return Refuse(name, "", "\"components\" must be an array");
    for (const Data& c : comps->Items()) {
        const Data* cls = c.IsObject() ? c.Find("class") : nullptr;
        if (!cls || !cls->IsString()) return Refuse(name, "", "a component needs a \"class\" name");
        for (const auto& [key, value] : c.Members())
            if (!Known(key, kComponentKeys)) return Refuse(name, cls->String(), "unknown key '" + key + "'");
        const ClassInfo* info = ClassRegistry::Find(cls->String());
        if (!info) return Refuse(name, cls->String(), "unknown class '" + cls->String() + "'");
        if (!info->create)
            return Refuse(name, cls->String(), "class '" + cls->String() + "' cannot be created");
        Component& comp = o.AddComponent(*info);
        if (const Data* en = c.Find("enabled")) {
            if (!en->IsBool()) return Refuse(name, cls->String(), "\"enabled\" must be true or false");
            comp.SetEnabled(en->Bool());
        }
        // Recorded even when there are no fields, so that the validators still run. The pointer
        // refers into the data, not to a copy.
        m_pending.push_back({&comp, c.Find("fields"), name});
    }
    return true;
}

}  // namespace engine
