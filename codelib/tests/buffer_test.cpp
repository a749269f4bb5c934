/*
 * Checks how a buffer list owns what its buffers store: objects and streams placed in a buffer's
 * typed arrays must be freed exactly once, whether an element is shrunk away, replaced, set to nil
 * or cleared, or its buffer or the whole list is deleted. The global g_freed map is the shared
 * state. The counted classes add to it from their destructors, and Filled empties it and then
 * stores three objects and a stream. Each case checks the map after its action and again once the
 * list has gone.
 */
#include "codelib/bufferlist.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streammemory.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

using codelib::TBuffer;
using codelib::TBufferList;
using codelib::TBufferType;

// Every destruction is counted by name, so a double free or a leak shows.
std::map<std::string, int> g_freed;

// Its destructor adds one to g_freed under its own name, so a missing key means a leak and a count
// of 2 means a double free.
class CountedObject : public rtl::TObject {
public:
    explicit CountedObject(std::string name) : name_(std::move(name)) {}
    ~CountedObject() override { ++g_freed[name_]; }

private:
    std::string name_;
};

class CountedStream : public rtl::TMemoryStream {
public:
    explicit CountedStream(std::string name) : name_(std::move(name)) {}
    ~CountedStream() override { ++g_freed[name_]; }

private:
    std::string name_;
};

// A buffer holding objects a, b, c at 0..2 and stream s at 0.
struct Filled {
    TBufferList list;
    TBuffer* buf = list.AddBuffer(u"Данные");
    Filled() {
        // Cleared after the list is built and before anything is stored, so counts from an earlier
        // case cannot carry into this one.
        g_freed.clear();
        buf->SetLength(TBufferType::btObjects, 3);
        buf->SetObjects(0, new CountedObject("a"));
        buf->SetObjects(1, new CountedObject("b"));
        buf->SetObjects(2, new CountedObject("c"));
        buf->SetLength(TBufferType::btStreams, 1);
        buf->SetStreams(0, new CountedStream("s"));
    }
};

TEST(Buffers, HeldObjectsAreFreedOnceEach) {
    struct Case {
        const char* name;
        std::function<void(Filled&)> act;
        std::map<std::string, int> freedAfterAct;
    };
    // Each entry pairs an action with what it must free at once. For example, "shrink objects to
    // one" drops indexes 1 and 2, so b and c are freed and a stays until the list goes.
    const Case cases[] = {
        {"nothing", [](Filled&) {}, {}},
        {"shrink objects to one",
         [](Filled& f) { f.buf->SetLength(TBufferType::btObjects, 1); },
         {{"b", 1}, {"c", 1}}},
        {"shrink streams to zero",
         [](Filled& f) { f.buf->SetLength(TBufferType::btStreams, 0); },
         {{"s", 1}}},
        {"grow keeps everything",
         [](Filled& f) { f.buf->SetLength(TBufferType::btObjects, 9); },
         {}},
        {"replace frees the old",
         [](Filled& f) { f.buf->SetObjects(1, new CountedObject("d")); },
         {{"b", 1}}},
        {"nil frees the old", [](Filled& f) { f.buf->SetObjects(0, nullptr); }, {{"a", 1}}},
        {"same object again", [](Filled& f) { f.buf->SetObjects(2, f.buf->Objects(2)); }, {}},
        {"clear", [](Filled& f) { f.buf->Clear(); }, {{"a", 1}, {"b", 1}, {"c", 1}, {"s", 1}}},
        {"delete buffer",
         [](Filled& f) { f.list.DeleteBuffer(u"ДАННЫЕ"); },
         {{"a", 1}, {"b", 1}, {"c", 1}, {"s", 1}}},
        {"delete all",
         [](Filled& f) { f.list.DeleteAllBuffers(); },
         {{"a", 1}, {"b", 1}, {"c", 1}, {"s", 1}}},
        {"program frees one itself",
         [](Filled& f) {
             // The element must read nil once the program frees its object. The list then does not
             // free b again, and the final check still finds b at 1.
             f.buf->Objects(1)->Free();
             EXPECT_EQ(f.buf->Objects(1), nullptr);
         },
         {{"b", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, int> atEnd;
        {
            Filled f;
            c.act(f);
            EXPECT_EQ(g_freed, c.freedAfterAct);
            atEnd = {{"a", 1}, {"b", 1}, {"c", 1}, {"s", 1}};
            // Only the replace case stores a fourth object, d, which the list must free as well;
            // storing c over itself frees nothing.
            if (c.name == std::string("replace frees the old")) atEnd["d"] = 1;
        }
        EXPECT_EQ(g_freed, atEnd) << "each object freed exactly once when the list goes";
    }
}

// An object may have only one owner. Storing one already held by a buffer, or owned by the
// program, raises EInvalidOperation and leaves the target element as it was.
TEST(Buffers, RefusedObjectsStayTheirOwners) {
    Filled f;
    TBuffer* other = f.list.AddBuffer(u"other");
    other->SetLength(TBufferType::btObjects, 2);

    // One a buffer already holds, in another buffer or another element.
    EXPECT_THROW(other->SetObjects(0, f.buf->Objects(0)), rtl::EInvalidOperation);
    EXPECT_THROW(f.buf->SetObjects(1, f.buf->Objects(0)), rtl::EInvalidOperation);
    EXPECT_THROW(other->SetObjects(1, f.buf->Streams(0)), rtl::EInvalidOperation);
    EXPECT_EQ(other->Objects(0), nullptr);
    EXPECT_NE(f.buf->Objects(1), nullptr) << "a refusal leaves the element as it was";

    // One the program owns.
    CountedObject program("program");
    program.setProgramOwned(true);
    EXPECT_THROW(other->SetObjects(0, &program), rtl::EInvalidOperation);
    program.setProgramOwned(false);

    // A script's Free of a stored object is refused; the buffer still frees it.
    EXPECT_EQ(rtl::TObject::freeFromScript(f.buf->Objects(2)->handle()),
              rtl::HandleStatus::Refused);
    EXPECT_EQ(g_freed.count("c"), 0u);
    // So is a script's Free of a buffer the list owns.
    EXPECT_EQ(rtl::TObject::freeFromScript(other->handle()), rtl::HandleStatus::Refused);
    f.list.DeleteBuffer(u"Данные");
    EXPECT_EQ(g_freed["c"], 1);
}

// An index below 0 or at or past the length, index 0 of an empty array, and a negative length all
// raise EListError.
TEST(Buffers, IndexesOutsideTheArrayRaiseTheListIndexError) {
    TBufferList list;
    TBuffer* b = list.AddBuffer(u"x");
    b->SetLength(TBufferType::btStrings, 3);
    b->SetLength(TBufferType::btIntegers, 1);
    b->SetLength(TBufferType::btVariants, 1);
    const std::pair<const char*, std::function<void()>> bad[] = {
        {"string -1", [&] { b->Strings(-1); }},
        {"string at length", [&] { b->Strings(3); }},
        {"set string at length", [&] { b->SetStrings(3, u"x"_qs); }},
        {"integer 1", [&] { b->Integers(1); }},
        {"boolean in empty array", [&] { b->Booleans(0); }},
        {"object in empty array", [&] { b->SetObjects(0, nullptr); }},
        {"variant 1", [&] { b->Variants(1); }},
        {"negative length", [&] { b->SetLength(TBufferType::btDoubles, -1); }},
    };
    for (const auto& [name, call] : bad) {
        SCOPED_TRACE(name);
        EXPECT_THROW(call(), rtl::EListError);
    }
}

TEST(Buffers, LengthsKeepElementsAndNamesIgnoreCase) {
    TBufferList list;
    TBuffer* b = list.AddBuffer(u"Data");
    EXPECT_EQ(list.GetBuffer(u"DATA"), b);
    // Adding a name that already exists in another case returns that buffer instead of making a
    // second one.
    EXPECT_EQ(list.AddBuffer(u"data"), b);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetBuffer(u"unknown"), nullptr);
    list.DeleteBuffer(u"unknown");
    EXPECT_EQ(list.Count(), 1);
    TBuffer* ru = list.AddBuffer(u"Данные");
    EXPECT_EQ(list.GetBuffer(u"ДАННЫЕ"), ru);
    EXPECT_EQ(ru->Name(), u"Данные"_qs);

    b->SetLength(TBufferType::btStrings, 3);
    EXPECT_EQ(b->Strings(2), QString());
    b->SetStrings(0, u"first"_qs);
    b->SetStrings(2, u"third"_qs);
    // Shrinking to one drops "third"; growing back to three gives an empty string in its place,
    // not the old value.
    b->SetLength(TBufferType::btStrings, 1);
    EXPECT_EQ(b->Strings(0), u"first"_qs);
    b->SetLength(TBufferType::btStrings, 3);
    EXPECT_EQ(b->Strings(2), QString()) << "a regrown element is empty again";
    EXPECT_EQ(b->Length(TBufferType::btIntegers), 0) << "each array has its own length";

    b->SetLength(TBufferType::btVariants, 2);
    pascal::Variant v{};
    v.vt = pascal::varInt64;
    v.i = 42;
    b->SetVariants(1, v);
    EXPECT_EQ(b->Variants(0).vt, pascal::varEmpty);
    EXPECT_EQ(b->Variants(1).i, 42);
    b->Clear();
    // Clear resets every array type, walked here by casting each number below kBufferTypeCount to
    // TBufferType.
    for (int t = 0; t < codelib::kBufferTypeCount; ++t)
        EXPECT_EQ(b->Length(static_cast<TBufferType>(t)), 0);
}

TEST(Buffers, TheProcessListIsOne) {
    TBufferList* list = codelib::Buffers();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(codelib::Buffers(), list);
    EXPECT_TRUE(list->programOwned());
}

} // namespace
