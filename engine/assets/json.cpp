/*
 * Turns JSON text into Data and Data into JSON text. ParseJson runs the library's event parser
 * over a DataBuilder, which keeps the open containers on a stack, hands each finished one to its
 * parent and stops the parse by returning false with the reason stored. ReadJsonFile puts
 * ReadDataFile in front of that, so a file passes a size check before its bytes are read. Writing
 * goes the other way through ToJson, which recurses over the tree before the library formats it.
 */
#include "engine/assets/json.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/math/format.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Builds Data straight from the parser's events, one open container per
// level on its own stack, so that no depth of nesting can exhaust the call
// stack, and refuses the text at the first limit it passes.
class DataBuilder {
public:
    bool null() { return Value(Data()); }
    bool boolean(bool b) { return Value(Data::MakeBool(b)); }
    bool number_integer(Json::number_integer_t n) { return Value(Data::MakeNumber(static_cast<double>(n))); }
    bool number_unsigned(Json::number_unsigned_t n) {
        return Value(Data::MakeNumber(static_cast<double>(n)));
    }
    bool number_float(Json::number_float_t n, const std::string&) {
        if (!std::isfinite(n)) return Refuse("a number overflows");
        return Value(Data::MakeNumber(n));
    }
    bool string(std::string& s) { return Value(Data::MakeString(std::move(s))); }
    bool binary(Json::binary_t&) { return Refuse("binary values are not JSON text"); }
    bool start_object(std::size_t) { return Open(Data::MakeObject()); }
    bool key(std::string& k) {
        m_open.back().key = std::move(k);
        return true;
    }
    bool end_object() { return Close(true); }
    bool start_array(std::size_t) { return Open(Data::MakeArray()); }
    bool end_array() { return Close(false); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        m_error = e.what();
        return false;
    }

    const std::string& Error() const { return m_error; }
    Data TakeResult() { return std::move(m_root); }

private:
    struct Container {
        Data value;
        std::string key;  // of the member being read, in an object
    };

    bool Value(Data d) {
        if (++m_values > kMaxJsonValues)
            return Refuse("more than " + std::to_string(kMaxJsonValues) + " values in one text");
        if (m_open.empty()) {
            m_root = std::move(d);
        } else if (Data& top = m_open.back().value; top.IsArray()) {
            top.Push(std::move(d));
        } else {
            // The key can be moved out because the next key event sets it again before another
            // value comes.
            top.Append(std::move(m_open.back().key), std::move(d));
        }
        return true;
    }
    bool Open(Data container) {
        // The size is taken before the new container is pushed, so 256 may be open at once and the
        // 257th is refused.
        if (m_open.size() >= kMaxJsonDepth)
            return Refuse("arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth) +
                          " levels");
        if (++m_values > kMaxJsonValues)
            return Refuse("more than " + std::to_string(kMaxJsonValues) + " values in one text");
        // An open container waits here and joins its parent only in Close, so until then the
        // parent's item count is still this container's index.
        m_open.push_back({std::move(container), {}});
        return true;
    }
    bool Close(bool checkKeys) {
        Data done = std::move(m_open.back().value);
        // Popped before the hand-over, so that Value sees the parent as the place to put it, or an
        // empty stack for the outermost container.
        m_open.pop_back();
        --m_values;  // counted when it opened
        // The path now names the place of the object itself.
        if (const std::string* twice = checkKeys ? RepeatedKey(done.Members()) : nullptr)
            return Refuse("the key '" + *twice + "' appears twice in one object");
        // Counts the container again, which the decrement above offsets: [1, 2] comes to three
        // values in total.
        return Value(std::move(done));
    }
    // Small objects are compared pair by pair, at most 28 comparisons for 8 keys, without
    // allocating. Larger ones sort pointers to the keys, which puts equal keys side by side and
    // leaves the members in file order. The result points into members, so it must be used before
    // they go.
    static const std::string* RepeatedKey(const std::vector<Data::Member>& members) {
        constexpr size_t kFewKeys = 8;
        if (members.size() <= kFewKeys) {
            for (size_t i = 1; i < members.size(); ++i)
                for (size_t j = 0; j < i; ++j)
                    if (members[i].first == members[j].first) return &members[i].first;
            return nullptr;
        }
        std::vector<const std::string*> keys;
        keys.reserve(members.size());
        for (const auto& m : members) keys.push_back(&m.first);
        std::sort(keys.begin(), keys.end(), [](const auto* a, const auto* b) { return *a < *b; });
        const auto twice = std::adjacent_find(keys.begin(), keys.end(),
                                              [](const auto* a, const auto* b) { return *a == *b; });
        return twice == keys.end() ? nullptr : *twice;
    }
    // Where the parser is: "objects[2].children[0]" (the top level when empty).
    std::string Path() const {
        constexpr size_t kLongest = 160;
        std::string path;
        for (const Container& o : m_open) {
            if (path.size() > kLongest) return path + "...";
            // Finished elements are already in the list, so its size is the index of the one being
            // read: after two elements it gives [2].
            if (o.value.IsArray())
                path += "[" + std::to_string(o.value.Items().size()) + "]";
            else
                path += (path.empty() ? "" : ".") + o.key;
        }
        return path;
    }
    bool Refuse(const std::string& why) {
        const std::string where = Path();
        m_error = why + (where.empty() ? "" : " (at " + where + ")");
        return false;
    }

    std::vector<Container> m_open;
    Data m_root;
    size_t m_values = 0;
    std::string m_error;
};

Json ToJson(const Data& d) {
    switch (d.GetKind()) {
        case Data::Kind::Null:
            return nullptr;
        case Data::Kind::Bool:
            return d.Bool();
        case Data::Kind::Number: {
            // Whole numbers below 1e15 become integers, so 3.0 is written as 3 and not as 3.0.
            const double n = d.Number();
            // Ranges first: converting a number its target cannot hold is undefined.
            if (std::abs(n) < 1e15 && n == std::floor(n)) return static_cast<long long>(n);
            if (std::abs(n) <= std::numeric_limits<float>::max()) {
                // Field values are 32-bit floats: write the shortest text that reads back the same.
                const float f = static_cast<float>(n);
                // A float such as 0.1f widens to 0.10000000149011612; going through its short text
                // gives the double nearest 0.1, which prints as 0.1. A double that no float equals
                // skips this and keeps its full precision.
                if (static_cast<double>(f) == n) return std::strtod(FormatFloat(f).c_str(), nullptr);
            }
            return n;  // written as null when it is not finite
        }
        case Data::Kind::String:
            return d.String();
        case Data::Kind::Array: {
            auto a = Json::array();
            for (const auto& e : d.Items()) a.push_back(ToJson(e));
            return a;
        }
        case Data::Kind::Object: {
            auto o = Json::object();
            // ordered_json keeps insertion order, so members are written in the order Data holds
            // them.
            for (const auto& [k, v] : d.Members()) o[k] = ToJson(v);
            return o;
        }
    }
    return nullptr;
}

}  // namespace

Result<Data> ParseJson(const std::string& text) {
    if (text.size() > kMaxJsonBytes)
        return Fail("bad JSON: more than " + std::to_string(kMaxJsonBytes) + " bytes of text");
    try {
        DataBuilder builder;
        // False means a syntax error or a refusal by the builder; both leave their text in
        // Error().
        if (!Json::sax_parse(text, &builder)) return Fail("bad JSON: " + builder.Error());
        return builder.TakeResult();
    } catch (const std::bad_alloc&) {
        return Fail("out of memory while parsing " + std::to_string(text.size()) + " bytes of JSON");
    }
}

Result<std::string> ReadDataFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(path, ec)) return Fail(path + ": file not found");
    if (!fs::is_regular_file(path, ec)) return Fail(path + ": not a file");
    // On failure file_size sets ec and returns the largest value, so ec has to be tested before
    // the size is compared.
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return Fail(path + ": cannot be read (" + ec.message() + ")");
    if (size > kMaxJsonBytes)
        return Fail(path + ": " + std::to_string(size) + " bytes, more than the " +
                    std::to_string(kMaxJsonBytes) + " a data file may hold");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path + ": cannot be opened");
    try {
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    } catch (const std::bad_alloc&) {
        return Fail(path + ": out of memory while reading");
    }
}

Result<Data> ReadJsonFile(const std::string& path) {
    Result<std::string> text = ReadDataFile(path);
    // This message already starts with the path; the parse error below does not and gets it added.
    if (!text) return std::move(text).TakeFailure();
    Result<Data> parsed = ParseJson(text.Value());
    if (!parsed) return Fail(path + ": " + parsed.Error());
    return parsed;
}

std::string ToJsonText(const Data& d) {
    // Without the replace handler, dump throws on a string that is not valid UTF-8. The false
    // keeps non-ASCII characters as they are instead of escaping them.
    return ToJson(d).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace engine
