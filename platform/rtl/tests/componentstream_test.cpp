/*
 * Tests the component streaming layer end to end. TGadget carries one published property of each
 * PropType, and registerTestClasses fills the class and property registry with hand-written getter
 * and setter lambdas for it, TComponent, TFontLike and TColumn. Each test writes components into a
 * TMemoryStream and reads them back, through TReader or the stream's own read methods. The
 * fixture's SetUp calls the registration before every test, and a static flag makes only the first
 * call do any work. The tests cover the exact bytes of a simple component, a full round trip with
 * owned children, subobjects, a collection and a component reference, difference-only resource
 * writing, and damaged streams.
 */
#include "platform/rtl/codepage.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streammemory.h"
#include "platform/rtl/streamproperties.h"
#include "platform/rtl/streamreader.h"
#include "platform/rtl/widestringlist.h"

#include <gtest/gtest.h>

namespace {

using namespace rtl;

// A persistent subobject reached through TGadget's Font property; size starts at 8, the same value
// as the defaultOrdinal registered for Size.
class TFontLike : public TPersistent {
    KS_RTL_CLASS(TFontLike, "TFontLike", TPersistent)
public:
    int size = 8;
    QString face = QStringLiteral("Tahoma");
};

// A collection item; the inherited constructor lets the factory lambda given to TCollection build
// it with its owning collection, and width starts at the registered default of 50.
class TColumn : public TCollectionItem {
    KS_RTL_CLASS(TColumn, "TColumn", TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    QString caption;
    int width = 50;
};

// A component with one property of each kind.
class TGadget : public TComponent {
    KS_RTL_CLASS(TGadget, "TGadget", TComponent)
public:
    // columns gets a factory, so TCollection::Add creates TColumn items; the round-trip test
    // depends on this when it casts the items back to TColumn.
    explicit TGadget(TComponent* owner = nullptr)
        : TComponent(owner), columns([](TCollection* c) { return new TColumn(c); }) {}
    std::int64_t big = 0;
    double ratio = 0;
    bool enabled = true;
    int align = 0;   // alNone, alTop, alClient
    int anchors = 3; // akLeft, akTop by default
    QString caption; // 8-bit
    QString hint;    // UTF-16
    char16_t accel = 0;
    TFontLike font;
    TWideStringList items;
    TCollection columns;
    TComponent* buddy = nullptr;
    // The method name is stored as text; when the stream is read it reaches TReader::OnFindMethod.
    QString onClick;
    // Counts Loaded calls, so the round trip can check that each read component is notified once.
    int loadedCalls = 0;

protected:
    void Loaded() override {
        TComponent::Loaded();
        ++loadedCalls;
    }
};

// An unchecked downcast: the caller must already know the dynamic type. The property lambdas rely
// on being called only with objects of the class they were registered for.
template <class T> T* as(TObject* o) {
    return static_cast<T*>(o);
}

// The bytes of a literal, embedded NULs included.
template <std::size_t N> QByteArray bytesOf(const char (&s)[N]) {
    // N - 1 drops the terminating NUL of the array, and the length constructor keeps embedded NULs
    // that a plain const char* constructor would stop at.
    return QByteArray(s, N - 1);
}

void registerTestClasses() {
    // SetUp runs before each test, so this flag keeps the registry from being filled more than
    // once per process.
    static bool done = false;
    if (done) return;
    done = true;
    // The factories take the owner, so the reader can create components by class name directly
    // under their parent.
    RegisterClass(TGadget::staticClassInfo(), [](TComponent* o) { return new TGadget(o); });
    RegisterClass(TComponent::staticClassInfo(), [](TComponent* o) { return new TComponent(o); });
    // Size has a default of 8 and Name has none, so the face text can always be written.
    std::vector<PublishedProperty> fontProps(2);
    fontProps[0].name = "Size";
    fontProps[0].type = PropType::Integer;
    fontProps[0].defaultOrdinal = 8;
    fontProps[0].getOrdinal = [](TObject* o) { return as<TFontLike>(o)->size; };
    fontProps[0].setOrdinal = [](TObject* o, std::int64_t v) { as<TFontLike>(o)->size = int(v); };
    fontProps[1].name = "Name";
    fontProps[1].type = PropType::String;
    fontProps[1].getText = [](TObject* o) { return as<TFontLike>(o)->face; };
    fontProps[1].setText = [](TObject* o, const QString& v) { as<TFontLike>(o)->face = v; };
    RegisterPublishedProperties(TFontLike::staticClassInfo(), std::move(fontProps));

    std::vector<PublishedProperty> col(2);
    col[0].name = "Caption";
    col[0].type = PropType::WideString;
    col[0].getText = [](TObject* o) { return as<TColumn>(o)->caption; };
    col[0].setText = [](TObject* o, const QString& v) { as<TColumn>(o)->caption = v; };
    col[1].name = "Width";
    col[1].type = PropType::Integer;
    col[1].defaultOrdinal = 50;
    col[1].getOrdinal = [](TObject* o) { return as<TColumn>(o)->width; };
    col[1].setOrdinal = [](TObject* o, std::int64_t v) { as<TColumn>(o)->width = int(v); };
    RegisterPublishedProperties(TColumn::staticClassInfo(), std::move(col));

    // member is a pointer to a TGadget field of any integral type. The getter widens it to int64,
    // and the setter casts back to that field's own type; remove_reference is needed because ->*
    // yields an lvalue reference. For example, Enabled is a bool, so a value of 0 stores false.
    auto ordinal = [](const char* name, PropType t, auto member, std::int64_t def = 0,
                      std::vector<QString> names = {}) {
        PublishedProperty p;
        p.name = name;
        p.type = t;
        p.names = std::move(names);
        p.defaultOrdinal = def;
        p.getOrdinal = [member](TObject* o) { return std::int64_t(as<TGadget>(o)->*member); };
        p.setOrdinal = [member](TObject* o, std::int64_t v) {
            as<TGadget>(o)->*member =
                static_cast<std::remove_reference_t<decltype(as<TGadget>(o)->*member)>>(v);
        };
        return p;
    };
    // Text properties take a QString member pointer directly, with no default value.
    auto text = [](const char* name, PropType t, QString TGadget::*member) {
        PublishedProperty p;
        p.name = name;
        p.type = t;
        p.getText = [member](TObject* o) { return as<TGadget>(o)->*member; };
        p.setText = [member](TObject* o, const QString& v) { as<TGadget>(o)->*member = v; };
        return p;
    };
    std::vector<PublishedProperty> g;
    g.push_back(ordinal("Big", PropType::Int64, &TGadget::big));
    // Ratio is built by hand because floats use getFloat and setFloat, not the ordinal accessors.
    PublishedProperty ratio;
    ratio.name = "Ratio";
    ratio.type = PropType::Float;
    ratio.getFloat = [](TObject* o) { return as<TGadget>(o)->ratio; };
    ratio.setFloat = [](TObject* o, double v) { as<TGadget>(o)->ratio = v; };
    g.push_back(ratio);
    // The default 1 matches enabled = true.
    g.push_back(ordinal("Enabled", PropType::Boolean, &TGadget::enabled, 1));
    // The enum names are listed in index order, so align 2 corresponds to "alClient".
    g.push_back(
        ordinal("Align", PropType::Enum, &TGadget::align, 0, {"alNone", "alTop", "alClient"}));
    g.push_back(ordinal("Anchors", PropType::Set, &TGadget::anchors, 3,
                        {"akLeft", "akTop", "akRight", "akBottom"}));
    g.push_back(text("Caption", PropType::String, &TGadget::caption));
    g.push_back(text("Hint", PropType::WideString, &TGadget::hint));
    g.push_back(ordinal("Accel", PropType::WideChar, &TGadget::accel));
    g.push_back(text("OnClick", PropType::Method, &TGadget::onClick));
    // Captureless lambdas convert to the plain function pointers in the pairs. These Object
    // properties register no setter, so the reader can only reach the existing subobject through
    // getObject.
    for (auto [name, getter] :
         {std::pair<const char*, TObject* (*)(TObject*)>{
              "Font", [](TObject* o) -> TObject* { return &as<TGadget>(o)->font; }},
          {"Items", [](TObject* o) -> TObject* { return &as<TGadget>(o)->items; }},
          {"Columns", [](TObject* o) -> TObject* { return &as<TGadget>(o)->columns; }}}) {
        PublishedProperty p;
        p.name = name;
        p.type = PropType::Object;
        p.getObject = getter;
        g.push_back(p);
    }
    // A component reference needs setObject, because the reader must assign a pointer that it
    // finds by name.
    PublishedProperty buddy;
    buddy.name = "Buddy";
    buddy.type = PropType::Component;
    buddy.getObject = [](TObject* o) -> TObject* { return as<TGadget>(o)->buddy; };
    buddy.setObject = [](TObject* o, TObject* v) {
        as<TGadget>(o)->buddy = static_cast<TComponent*>(v);
    };
    g.push_back(buddy);
    RegisterPublishedProperties(TGadget::staticClassInfo(), std::move(g));
}

class ComponentStream : public ::testing::Test {
protected:
    void SetUp() override { registerTestClasses(); }
};

// Pins the exact bytes WriteComponent produces for a bare TComponent with a name and a negative
// Tag.
TEST_F(ComponentStream, BinaryLayoutOfASimpleComponent) {
    TComponent c;
    c.SetName("Data1");
    c.SetTag(-2);
    TMemoryStream m;
    m.WriteComponent(&c);
    EXPECT_EQ(m.bytes(), bytesOf("TPF0\x0ATComponent\x05"
                                 "Data1\x03Tag\x02\xFE\x00\x00"));
}

// The root and both children are TGadgets, so every property kind travels at least once, nested
// one level deep.
TEST_F(ComponentStream, RoundTripOfEveryPropertyKindAndChildren) {
    TGadget form;
    form.SetName("Form1");
    auto* g = new TGadget(&form);
    g->SetName("Gadget1");
    auto* other = new TGadget(&form);
    other->SetName("Other");
    // 2^40 does not fit in 32 bits, so the Int64 path has to carry all of it.
    g->big = std::int64_t{1} << 40;
    g->ratio = 1.0 / 3;
    g->enabled = false;
    g->align = 2;
    // 0b1010 sets bits 1 and 3; neither is in the default value 3, so Anchors differs from its
    // default.
    g->anchors = 0b1010;
    // Cyrillic text in an 8-bit String property must survive the round trip, as must CJK text in
    // the UTF-16 Hint and a non-ASCII WideChar.
    g->caption = QStringLiteral("Кнопка");
    g->hint = QStringLiteral("日本語 hint");
    g->accel = u'Ж';
    g->font.size = 12;
    g->items.SetCommaText(QStringLiteral("один,two"));
    // Each item changes a different property from its default: the first changes only Caption, the
    // second only Width.
    static_cast<TColumn*>(g->columns.Add())->caption = QStringLiteral("Имя");
    static_cast<TColumn*>(g->columns.Add())->width = 7;
    // other is created after g, so its reference has to be fixed up once the whole stream has been
    // read.
    g->buddy = other;
    g->onClick = QStringLiteral("GadgetClick");
    // 70000 exceeds the 16-bit range, so Tag needs a wider integer encoding than the small
    // negative tag in the layout test.
    g->SetTag(70000);

    TMemoryStream m;
    m.WriteComponent(&form);
    // Rewinds, because TReader reads from the current position.
    m.SetPosition(0);

    std::vector<QString> bound;
    TReader reader(&m);
    // Records the root being read, the property and the method name, then stores the name itself;
    // returning true accepts the binding.
    reader.OnFindMethod = [&](TComponent* root, TObject* o, const PublishedProperty& p,
                              const QString& name) {
        bound.push_back(root->Name() + ":" + p.name + "=" + name);
        as<TGadget>(o)->onClick = name;
        return true;
    };
    // Free is the deleter, so the copy is released even when an ASSERT returns early from the
    // test.
    std::unique_ptr<TComponent, void (*)(TComponent*)> copy(reader.ReadRootComponent(nullptr),
                                                            [](TComponent* c) { c->Free(); });
    ASSERT_TRUE(copy->is<TGadget>());
    EXPECT_EQ(copy->Name(), QStringLiteral("Form1"));
    ASSERT_EQ(copy->ComponentCount(), 2);
    auto* r = as<TGadget>(copy->FindComponent("Gadget1"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->big, std::int64_t{1} << 40);
    EXPECT_EQ(r->ratio, 1.0 / 3); // through the 80-bit form and back
    EXPECT_FALSE(r->enabled);
    EXPECT_EQ(r->align, 2);
    EXPECT_EQ(r->anchors, 0b1010);
    EXPECT_EQ(r->caption, QStringLiteral("Кнопка"));
    EXPECT_EQ(r->hint, QStringLiteral("日本語 hint"));
    EXPECT_EQ(r->accel, u'Ж');
    EXPECT_EQ(r->font.size, 12);
    EXPECT_EQ(r->items.CommaText(), QStringLiteral("один,two"));
    ASSERT_EQ(r->columns.Count(), 2);
    EXPECT_EQ(as<TColumn>(r->columns.Items(0))->caption, QStringLiteral("Имя"));
    EXPECT_EQ(as<TColumn>(r->columns.Items(1))->width, 7);
    EXPECT_EQ(r->buddy, copy->FindComponent("Other")); // resolved after reading
    EXPECT_EQ(r->Tag(), 70000);
    EXPECT_EQ(bound, std::vector<QString>{"Form1:OnClick=GadgetClick"});
    // Loaded runs once for the child and once for the root, and afterwards neither csLoading nor
    // csReading remains set.
    EXPECT_EQ(r->loadedCalls, 1);
    EXPECT_EQ(as<TGadget>(copy.get())->loadedCalls, 1);
    EXPECT_FALSE(r->ComponentState().has(TComponentStateE::csLoading));
    EXPECT_FALSE(r->ComponentState().has(TComponentStateE::csReading));
}

// The form and the ancestor share the name Base and an Edit1 with the same Caption; only Hint
// differs.
TEST_F(ComponentStream, DescendentWritesOnlyDifferencesAndResourceForm) {
    TGadget ancestor;
    ancestor.SetName("Base");
    auto* a1 = new TGadget(&ancestor);
    a1->SetName("Edit1");
    a1->caption = QStringLiteral("same");
    TGadget form;
    form.SetName("Base");
    auto* f1 = new TGadget(&form);
    f1->SetName("Edit1");
    f1->caption = QStringLiteral("same");
    f1->hint = QStringLiteral("changed");
    TMemoryStream m;
    // Writes the form against its ancestor, with a resource header; the expected prefix shows the
    // resource name in upper case.
    m.WriteDescendentRes("baseform", &form, &ancestor);
    const QByteArray bytes = m.bytes();
    EXPECT_TRUE(bytes.startsWith(bytesOf("\xFF\x0A\x00"
                                         "BASEFORM\x00\x30\x10")));
    EXPECT_FALSE(bytes.contains("Caption"));
    EXPECT_TRUE(bytes.contains("Hint"));
    // The four bytes at offset 14 hold the length of everything after the 18-byte header.
    std::int32_t size = 0;
    std::memcpy(&size, bytes.constData() + 14, 4);
    EXPECT_EQ(size, bytes.size() - 18);

    // Reading into an existing form updates its inherited component.
    m.SetPosition(0);
    // Reading into the ancestor object itself updates its existing Edit1 instead of creating a new
    // child, so the component count stays at 1.
    m.ReadComponentRes(&ancestor);
    EXPECT_EQ(a1->hint, QStringLiteral("changed"));
    EXPECT_EQ(ancestor.ComponentCount(), 1);
}

TEST_F(ComponentStream, DamagedAndForeignStreamsFailCleanly) {
    TGadget form;
    form.SetName("Form1");
    auto* g = new TGadget(&form);
    g->SetName("G");
    g->caption = QStringLiteral("text");
    TMemoryStream good;
    good.WriteComponent(&form);
    const QByteArray bytes = good.bytes();

    // Copies the data into a fresh stream, reads a component with no owner, and frees it when the
    // read succeeds.
    auto readBack = [](const QByteArray& data) {
        TMemoryStream m;
        m.WriteBuffer(data.constData(), data.size());
        m.SetPosition(0);
        TComponent* c = m.ReadComponent(nullptr);
        c->Free();
    };
    // Every truncation is an error, never a crash.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        try {
            readBack(bytes.left(n));
            ADD_FAILURE() << n;
        } catch (const EReadError&) {
        } catch (const EClassNotFound&) {
        }
    }
    // The errors raised inside a property name the component and property as "F.Foo". The last
    // case gives the bare stream read error, without the "Error reading" prefix.
    struct Case {
        QByteArray data;
        const char* cls;
        const char* message;
    } cases[] = {
        {"XPF0", "EReadError", "Invalid stream format"},
        {bytesOf("TPF0\x07TWidget\x02W1\x00\x00"), "EClassNotFound", "Class TWidget not found"},
        {bytesOf("TPF0\x07TGadget\x01"
                 "F\x03"
                 "Foo\x02\x01\x00\x00"),
         "EReadError", "Error reading F.Foo: Property Foo does not exist"},
        {bytesOf("TPF0\x07TGadget\x01"
                 "F\x05"
                 "Align\x07\x04"
                 "alUp\x00\x00"),
         "EReadError", "Error reading F.Align: Invalid property value"},
        {bytesOf("TPF0\x07TGadget\x01"
                 "F\x07"
                 "OnClick\x07\x01X\x00\x00"),
         "EReadError", "Error reading F.OnClick: Invalid property value"},
        {bytesOf("TPF0\x07TGadget\x01"
                 "F\x07"
                 "Caption\x0C\xFF\xFF\xFF\x7F"),
         "EReadError", "Stream read error"},
    };
    for (const Case& c : cases) {
        try {
            readBack(c.data);
            ADD_FAILURE() << c.message;
        } catch (const Exception& e) {
            // The cases mix exception types and all are caught through the common base, so the
            // class is compared by its name.
            EXPECT_STREQ(e.className(), c.cls) << c.message;
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
    }
    // Nesting deeper than any form is refused before the stack suffers.
    QByteArray deep("TPF0\x0ATComponent\x00\x00", 17);
    for (int i = 0; i < 5000; ++i)
        deep += bytesOf("\x0ATComponent\x00\x00");
    try {
        readBack(deep);
        ADD_FAILURE();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid stream format"));
    }
    TMemoryStream noHeader;
    noHeader.WriteBuffer("TPF0", 4);
    noHeader.SetPosition(0);
    // A stream that holds only the signature and no resource header raises EInvalidImage rather
    // than a read error.
    EXPECT_THROW(noHeader.ReadResHeader(), EInvalidImage);
}

// Every byte of a real stream changed to a few telling values: each read
// either succeeds or raises one of the platform's errors.
TEST_F(ComponentStream, CorruptedBytesNeverCrash) {
    // The stream includes multibyte text, a string list, a collection item, a float and a
    // reference back to the root, so corruption reaches each of these encodings.
    TGadget form;
    form.SetName("Form1");
    auto* g = new TGadget(&form);
    g->SetName("G");
    g->caption = QStringLiteral("Текст");
    g->items.SetCommaText("a,b");
    g->columns.Add();
    g->ratio = 2.5;
    g->buddy = &form;
    TMemoryStream good;
    good.WriteComponent(&form);
    const QByteArray bytes = good.bytes();
    int failures = 0;
    // Starting at byte 4 leaves the signature intact, so every read gets past the header. Each
    // position is tried with each of the 8 values.
    for (qsizetype i = 4; i < bytes.size(); ++i) {
        for (unsigned char v : {0x00, 0x01, 0x07, 0x0E, 0x12, 0x7F, 0xF3, 0xFF}) {
            QByteArray bad = bytes;
            bad[i] = static_cast<char>(v);
            TMemoryStream m;
            m.WriteBuffer(bad.constData(), bad.size());
            m.SetPosition(0);
            try {
                m.ReadComponent(nullptr)->Free();
            } catch (const Exception&) {
                ++failures;
            }
        }
    }
    // At least one corruption must be detected, which shows the loop really reached the error
    // paths.
    EXPECT_GT(failures, 0);
}

// GetClass matches names without regard to case and returns nullptr for an unknown class, while
// FindClass throws. Property lookup also ignores case, finds the inherited Tag, and does not see a
// subclass's properties from the base class.
TEST_F(ComponentStream, ClassRegistry) {
    EXPECT_EQ(GetClass("tgadget"), &TGadget::staticClassInfo());
    EXPECT_EQ(GetClass("TNothing"), nullptr);
    try {
        FindClass("TNothing");
        ADD_FAILURE();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Class TNothing not found"));
    }
    EXPECT_NE(FindPublishedProperty(TGadget::staticClassInfo(), "tag"), nullptr); // inherited
    EXPECT_EQ(FindPublishedProperty(TComponent::staticClassInfo(), "Caption"), nullptr);
}

} // namespace
