// The JSON reader and writer: any text either parses or is refused with a
// message, and what parses is written as text that reads back as the same
// value (numbers to float precision, as the writer promises) and is written
// the same way again.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/assets/json.h"
#include "fuzz_support.h"

namespace {

using engine::Data;

// The writer keeps a number exact, or as the shortest text of its float.
bool SameNumber(double a, double b) {
    if (a == b) return true;
    return std::fabs(a) <= FLT_MAX && static_cast<float>(a) == static_cast<float>(b);
}

bool SameValue(const Data& a, const Data& b) {
    if (a.GetKind() != b.GetKind()) return false;
    switch (a.GetKind()) {
        case Data::Kind::Null:
            return true;
        case Data::Kind::Bool:
            return a.Bool() == b.Bool();
        case Data::Kind::Number:
            return SameNumber(a.Number(), b.Number());
        case Data::Kind::String:
            return a.String() == b.String();
        case Data::Kind::Array:
            if (a.Items().size() != b.Items().size()) return false;
            for (size_t i = 0; i < a.Items().size(); ++i)
                if (!SameValue(a.Items()[i], b.Items()[i])) return false;
            return true;
        case Data::Kind::Object:
            if (a.Members().size() != b.Members().size()) return false;
            for (size_t i = 0; i < a.Members().size(); ++i)
                if (a.Members()[i].first != b.Members()[i].first ||
                    !SameValue(a.Members()[i].second, b.Members()[i].second))
                    return false;
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const engine::Result<Data> parsed = engine::ParseJson(text);
    if (!parsed) {
        fuzzing::Expect(!parsed.Error().empty(), "a refused text has a message");
        return 0;
    }
    const std::string written = engine::ToJsonText(parsed.Value());
    const engine::Result<Data> reread = engine::ParseJson(written);
    if (!reread) fuzzing::Fail("written JSON is refused: " + reread.Error());
    fuzzing::Expect(SameValue(parsed.Value(), reread.Value()), "written JSON reads back as the same value");
    fuzzing::Expect(engine::ToJsonText(reread.Value()) == written, "a value read back is written the same");
    return 0;
}
