/*
 * Reads a small record of keys from JSON text, writes it back to data and reads that again, and
 * also checks the errors for text that names no key. The field list in Describe drives both
 * directions. Read joins parsing and field reading into one string, where empty means success. The
 * reader and writer stubs find no object or asset, which suffices because the record holds only
 * keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/json.h"
#include "engine/core/class_info.h"
#include "engine/core/data_codec.h"
#include "engine/input/key.h"

namespace {

using namespace engine;

// A record with keys, as an input settings resource would hold them.
struct Binding {
    Key key = Key::None;
    std::vector<Key> alternatives;
    static void Describe(RecordBuilder<Binding>& r) {
        r.Field("key", &Binding::key);
        r.Field("alternatives", &Binding::alternatives);
    }
};

class NoLinks : public DataReader {
public:
    SceneObject* ResolveObject(std::string_view) override { return nullptr; }
    Asset* ResolveAsset(std::string_view) override { return nullptr; }
};
class NoIds : public DataWriter {
public:
    std::string ObjectId(const SceneObject&) override { return {}; }
};

// The record read from JSON text, or the reader's error.
std::string Read(const char* text, Binding& out) {
    // A parse failure returns before any field is read, so out is left untouched. A field failure
    // takes its text from this same reader.
    NoLinks r;
    const Result<Data> d = ParseJson(text);
    if (!d) return d.Error();
    return ReadFields(RecordOf<Binding>().fields, &out, d.Value(), r, "Binding") ? "" : r.Error();
}

TEST(KeyData, KeysAreReadByNameInAnySpellingAndWrittenBack) {
    Binding b;
    ASSERT_EQ(Read(R"({"key": "LeftShift", "alternatives": ["mouse 0", "7", "Escape", "up_arrow", ""]})", b),
              "");
    EXPECT_EQ(b.key, Key::LeftShift);
    EXPECT_EQ(b.alternatives, (std::vector<Key>{Key::Mouse0, Key::Digit7, Key::Escape, Key::Up, Key::None}));
    NoIds w;
    const Data written = WriteFields(RecordOf<Binding>().fields, &b, w);
    // Writing uses one spelling whatever was read: "LeftShift" comes back as "left shift".
    EXPECT_EQ(written.Find("key")->String(), "left shift");
    Binding again;
    NoLinks r;
    ASSERT_TRUE(ReadFields(RecordOf<Binding>().fields, &again, written, r, "Binding")) << r.Error();
    EXPECT_EQ(again.alternatives, b.alternatives);
}

TEST(KeyData, WhatIsNoKeyNameIsRefusedNamingTheField) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"key": "hyper"})", "field 'key': 'hyper' is not a key name"},
        {R"({"key": 7})", "field 'key': expected a key name, found a number"},
        {R"({"alternatives": ["a", "left shfit"]})",
         "field 'alternatives[1]': 'left shfit' is not a key name"},
    };
    // The expected text is searched for inside the error, so the reader may add context around it.
    // List positions count from zero: "alternatives[1]" is the second entry.
    for (const auto& [text, expected] : cases) {
        Binding b;
        const std::string error = Read(text, b);
        EXPECT_NE(error.find(expected), std::string::npos) << text << ": " << error;
    }
}

}  // namespace
