/*
 * Converts field values to and from scene data: flags, strings, vectors, colours, layer masks,
 * rotations and references. ReadFields matches each data member to a described field, sets the
 * path and rule in the DataReader and lets the field's accessor do the reading; WriteFields goes
 * the other way. A reader that rejects its input returns false through DataReader::Fail, which
 * keeps the message together with the path, and the failure travels up unchanged.
 */
#include "engine/core/data_codec.h"

#include "engine/core/scene_object.h"
#include "engine/math/rotation.h"

namespace engine {

// Only the first error is kept, since it is the closest to the cause. Returning false lets a
// reader report and give up in a single return statement.
bool DataReader::Fail(std::string message) {
    if (m_error.empty()) m_error = path.empty() ? std::move(message) : "field '" + path + "': " + message;
    return false;
}

const FieldRule& DataReader::Rule() const {
    static const FieldRule kDefault;
    return rule ? *rule : kDefault;
}

bool CheckReal(double v, DataReader& r) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // rejected along with values that are too large.
    if (!(std::abs(v) <= kMaxFieldMagnitude))
        return r.Fail("expected a number from -" + FormatNumber(kMaxFieldMagnitude) + " to " +
                      FormatNumber(kMaxFieldMagnitude) + ", found " + FormatNumber(v));
    if (!r.Rule().Allows(v))
        return r.Fail("expected a number " + r.Rule().RangeText() + ", found " + FormatNumber(v));
    return true;
}

bool CheckWhole(double v, double lowest, double highest, DataReader& r) {
    // NaN fails this test too, as it is unequal to itself. An infinity passes it and is left to
    // the range check.
    if (v != std::floor(v)) return r.Fail("expected a whole number, found " + FormatNumber(v));
    if (v < lowest || v > highest)
        return r.Fail("number " + FormatNumber(v) + " is out of range (" + FormatNumber(lowest) + " to " +
                      FormatNumber(highest) + ")");
    // The limits passed in come first, then the narrower range that the field itself may declare.
    if (!r.Rule().Allows(v))
        return r.Fail("expected a number " + r.Rule().RangeText() + ", found " + FormatNumber(v));
    return true;
}

std::string EnumNotAValue(const std::string& given, const std::string& names) {
    return given + " is not a value of this enumeration (" + names + ")";
}

namespace {

// The out array needs room for maxCount values. With a shorter array the remaining entries keep
// what the caller put there, which is how an optional last value gets its default. A failure can
// leave out partly filled, so callers pass a local array and assign their result only on success.
bool ReadFloats(const Data& d, float* out, size_t minCount, size_t maxCount, DataReader& r,
                const char* what) {
    if (!d.IsArray() || d.Items().size() < minCount || d.Items().size() > maxCount)
        return r.Fail(
            std::string("expected ") + what + ", found " +
            (d.IsArray() ? "an array of " + std::to_string(d.Items().size()) : Data::KindName(d.GetKind())));
    for (size_t i = 0; i < d.Items().size(); ++i) {
        if (!d.Items()[i].IsNumber()) return r.Fail(std::string("expected ") + what + " of numbers");
        if (!CheckReal(d.Items()[i].Number(), r)) return false;
        out[i] = static_cast<float>(d.Items()[i].Number());
    }
    return true;
}

Data Floats(std::initializer_list<float> v) {
    Data a = Data::MakeArray();
    // Widening a float to double is exact, so narrowing the number again gives the same float.
    for (float f : v) a.Push(Data::MakeNumber(f));
    return a;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool ReadData(const Data& d, bool& out, DataReader& r) {
    if (!d.IsBool())
        return r.Fail(std::string("expected true or false, found ") + Data::KindName(d.GetKind()));
    out = d.Bool();
    return true;
}

bool ReadData(const Data& d, std::string& out, DataReader& r) {
    if (!d.IsString()) return r.Fail(std::string("expected a string, found ") + Data::KindName(d.GetKind()));
    out = d.String();
    return true;
}

bool ReadData(const Data& d, Vec2& out, DataReader& r) {
    float f[2];
    if (!ReadFloats(d, f, 2, 2, r, "[x, y]")) return false;
    out = {f[0], f[1]};
    return true;
}

bool ReadData(const Data& d, Vec3& out, DataReader& r) {
    float f[3];
    if (!ReadFloats(d, f, 3, 3, r, "[x, y, z]")) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool ReadData(const Data& d, Vec4& out, DataReader& r) {
    float f[4];
    if (!ReadFloats(d, f, 4, 4, r, "[x, y, z, w]")) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

bool ReadData(const Data& d, Color& out, DataReader& r) {
    if (d.IsString()) {
        const std::string& s = d.String();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return r.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        float c[4] = {1, 1, 1, 1};
        // Each step takes two digits after the '#'. For "#FF8000" the pairs are FF = 255, 80 = 8 *
        // 16 + 0 = 128 and 00 = 0, giving 1, about 0.502 and 0; alpha keeps its initial 1 because
        // there is no fourth pair.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) return r.Fail("'" + s + "' is not a colour");
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    // Starting from 1 makes a colour of three numbers opaque.
    float f[4] = {1, 1, 1, 1};
    if (!ReadFloats(d, f, 3, 4, r, "a colour [r, g, b(, a)]")) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

bool ReadData(const Data& d, LayerMask& out, DataReader& r) {
    if (d.IsNumber()) {
        const double v = d.Number();
        // The range joins those of signed and unsigned 32-bit integers, so a mask may be given in
        // either form.
        if (v != std::floor(v) || v < -2147483648.0 || v > 4294967295.0)
            return r.Fail("a layer mask must be a whole number from -2147483648 to 4294967295");
        // A negative number goes through int32_t because converting a negative double straight to
        // unsigned is undefined. So -1 becomes 0xFFFFFFFF, all 32 layers.
        out.bits = v < 0 ? static_cast<uint32_t>(static_cast<int32_t>(v)) : static_cast<uint32_t>(v);
        return true;
    }
    if (!d.IsArray()) return r.Fail("expected a layer mask (a number or a list of layers)");
    // Bits are gathered locally, so a bad entry leaves out untouched. The list [0, 3] gives 1 | 8
    // = 9, a repeated layer changes nothing and an empty list gives 0.
    uint32_t bits = 0;
    for (const Data& item : d.Items()) {
        // Stays -1 for entries of a wrong kind or range, so that the one check below rejects them
        // together with unknown names.
        int layer = -1;
        if (item.IsString())
            layer = LayerNames::IndexOf(item.String());
        else if (item.IsNumber() && item.Number() == std::floor(item.Number()) && item.Number() >= 0 &&
                 item.Number() <= 31)
            layer = static_cast<int>(item.Number());
        if (layer < 0 || layer > 31)
            return r.Fail("unknown layer " +
                          (item.IsString() ? "'" + item.String() + "'" : std::string("in mask")));
        bits |= 1u << layer;
    }
    out.bits = bits;
    return true;
}

Data WriteData(bool v, DataWriter&) {
    return Data::MakeBool(v);
}
Data WriteData(const std::string& v, DataWriter&) {
    return Data::MakeString(v);
}
Data WriteData(Vec2 v, DataWriter&) {
    return Floats({v.x, v.y});
}
Data WriteData(Vec3 v, DataWriter&) {
    return Floats({v.x, v.y, v.z});
}
Data WriteData(Vec4 v, DataWriter&) {
    return Floats({v.x, v.y, v.z, v.w});
}
Data WriteData(Color v, DataWriter&) {
    return Floats({v.r, v.g, v.b, v.a});
}
Data WriteData(LayerMask v, DataWriter&) {
    return Data::MakeNumber(v.bits);
}
// The "quat" key tells the four components apart from the plain array of three angles that the
// reader also accepts.
Data WriteData(Quat v, DataWriter&) {
    Data o = Data::MakeObject();
    o.Set("quat", Floats({v.x, v.y, v.z, v.w}));
    return o;
}

bool ReadData(const Data& d, Quat& out, DataReader& r) {
    if (d.IsObject()) {
        const Data* q = d.Find("quat");
        float f[4];
        if (!q || d.Members().size() != 1)
            return r.Fail("expected a rotation [x, y, z] or {\"quat\": [x, y, z, w]}");
        if (!ReadFloats(*q, f, 4, 4, r, "[x, y, z, w]")) return false;
        // The constructor takes w first, while the data holds x, y, z, w.
        const Quat v(f[3], f[0], f[1], f[2]);
        const float len = glm::length(v);
        // Guards the division below, which scales the quaternion to unit length: [0, 0, 0, 2] has
        // length 2 and becomes [0, 0, 0, 1].
        if (!(len > 1e-6f)) return r.Fail("a rotation quaternion must not be zero");
        out = v / len;
        return true;
    }
    Vec3 e;
    if (!ReadData(d, e, r)) return false;
    out = math::Euler(e);
    return true;
}

bool ReadRef(const Data& d, DataReader& r, RefKind kind, const std::type_info& type, bool (*accepts)(Object*),
             ObjectId& out) {
    // Cleared first, so a null in the data means no reference and a failed read leaves none
    // behind.
    out = {};
    if (d.IsNull()) return true;
    if (kind == RefKind::Asset) {
        if (!d.IsString())
            return r.Fail(std::string("expected an asset name, found ") + Data::KindName(d.GetKind()));
        Asset* a = r.ResolveAsset(d.String());
        if (!a) return r.Fail("no asset named '" + d.String() + "'");
        if (!accepts(a)) return r.Fail("asset '" + d.String() + "' is not a " + TypeNameOf(type));
        out = a->Id();
        return true;
    }
    std::string id, componentClass;
    size_t index = 0;  // among the object's components that match
    if (d.IsString()) {
        id = d.String();
    } else if (d.IsObject()) {
        const Data* o = d.Find("object");
        if (!o || !o->IsString()) return r.Fail("expected {\"object\": id, \"component\": class}");
        id = o->String();
        // Unknown keys are errors, so a misspelt "index" cannot silently select the first
        // component.
        for (const auto& [key, value] : d.Members())
            if (key != "object" && key != "component" && key != "index")
                return r.Fail("unknown key '" + key + "' in a reference");
        if (const Data* c = d.Find("component")) {
            if (!c->IsString()) return r.Fail("\"component\" must name a class");
            componentClass = c->String();
        }
        if (const Data* n = d.Find("index")) {
            if (kind != RefKind::Component)
                return r.Fail("\"index\" picks a component; this field is not one");
            // The upper limit also keeps the conversion to size_t in range.
            if (!n->IsNumber() || n->Number() != std::floor(n->Number()) || n->Number() < 0 ||
                n->Number() > 1e6)
                return r.Fail("\"index\" must be a whole number from 0");
            index = static_cast<size_t>(n->Number());
        }
    } else {
        return r.Fail(std::string("expected an object id, found ") + Data::KindName(d.GetKind()));
    }
    SceneObject* obj = r.ResolveObject(id);
    if (!obj) return r.Fail("dangling reference: no object '" + id + "'");
    switch (kind) {
        case RefKind::Object:
            out = obj->Id();
            return true;
        case RefKind::Transform:
            out = obj->GetTransform().Id();
            return true;
        default:
            break;
    }
    size_t matches = 0;
    for (size_t i = 0; i < obj->ComponentCount(); ++i) {
        Component& c = obj->ComponentAt(i);
        // A class name in the data must match exactly; accepts then checks that the component
        // suits the field's type. Without a class name, accepts alone decides which components
        // count.
        if ((!componentClass.empty() && c.ClassName() != componentClass) || !accepts(&c)) continue;
        // The count goes up whether or not this match is the one wanted. With index 1, the first
        // match compares 0 and is passed over, the second compares 1 and is taken. If the loop
        // runs out, matches holds the total for the error messages.
        if (matches++ == index) {
            out = c.Id();
            return true;
        }
    }
    const std::string what =
        (componentClass.empty() ? "" : componentClass + " that is a ") + TypeNameOf(type);
    if (matches == 0) return r.Fail("object '" + obj->Name() + "' has no " + what);
    return r.Fail("object '" + obj->Name() + "' has " + std::to_string(matches) + " " + what +
                  ", so there is no index " + std::to_string(index));
}

// The casts are unchecked, so kind must agree with what target really is. A null target is written
// as null, which ReadRef turns back into an empty reference.
Data WriteRef(Object* target, RefKind kind, DataWriter& w) {
    if (!target) return Data();
    switch (kind) {
        case RefKind::Asset:
            return Data::MakeString(static_cast<Asset*>(target)->Name());
        case RefKind::Object:
            return Data::MakeString(w.ObjectId(*static_cast<SceneObject*>(target)));
        case RefKind::Transform:
            return Data::MakeString(w.ObjectId(static_cast<Transform*>(target)->GetObject()));
        case RefKind::Component: {
            auto* c = static_cast<Component*>(target);
            Data o = Data::MakeObject();
            o.Set("object", Data::MakeString(w.ObjectId(c->GetObject())));
            o.Set("component", Data::MakeString(c->ClassName()));
            // A later one of several components of its class on the object.
            size_t before = 0;
            // Needs no bound, because the component is in its own object's list. The count follows
            // the rule ReadRef uses for a named class: the third of three equal components gets
            // index 2, and the first gets no index, which reads as 0.
            for (size_t i = 0; &c->GetObject().ComponentAt(i) != c; ++i)
                if (c->GetObject().ComponentAt(i).ClassName() == c->ClassName()) ++before;
            if (before > 0) o.Set("index", Data::MakeNumber(static_cast<double>(before)));
            return o;
        }
    }
    return Data();
}

// Compares exact class names, so a derived class does not match its base; the first match wins and
// null means there is none.
Component* FindComponentByClass(SceneObject& o, std::string_view className) {
    for (size_t i = 0; i < o.ComponentCount(); ++i)
        if (o.ComponentAt(i).ClassName() == className) return &o.ComponentAt(i);
    return nullptr;
}

// Fields that the data does not mention keep their present values. Reading stops at the first
// error, with the fields read before it already changed.
bool ReadFields(const std::vector<FieldInfo>& fields, void* owner, const Data& d, DataReader& r,
                const std::string& ownerName) {
    if (!d.IsObject())
        return r.Fail(std::string("expected an object of fields, found ") + Data::KindName(d.GetKind()));
    const std::string base = r.path;
    for (const auto& [name, value] : d.Members()) {
        const FieldInfo* field = nullptr;
        for (const auto& f : fields)
            if (f.name == name) field = &f;
        // Rebuilt from base for each member, so names do not pile up: with base "stats", members
        // "speed" and "size" give "stats.speed" and "stats.size".
        r.path = base;
        if (!base.empty()) r.path += '.';
        r.path += name;
        if (!field) return r.Fail(std::string(ownerName).append(" has no field '").append(name).append("'"));
        // Saved and put back, even after a failure, because a field that itself holds fields would
        // install their rules while it is being read.
        const FieldRule* outer = r.rule;
        r.rule = &field->rule;
        const bool read = field->access->Read(owner, value, r);
        r.rule = outer;
        if (!read) return false;
    }
    r.path = base;
    return true;
}

// Writes each described field in the order of the description, whether or not its value differs
// from a default.
Data WriteFields(const std::vector<FieldInfo>& fields, const void* owner, DataWriter& w) {
    Data o = Data::MakeObject();
    for (const auto& f : fields) o.Set(f.name, f.access->Write(owner, w));
    return o;
}

}  // namespace engine
