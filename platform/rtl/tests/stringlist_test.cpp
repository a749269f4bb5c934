/*
 * Checks the rtl 8-bit and wide string lists with GoogleTest, running most behaviour once per list
 * type through a typed fixture. The Adapt trait maps each list's native string type to and from
 * QString, so one test body can supply and compare QString literals for both widths. The helpers
 * items and fill read and replace whole lists through Get and Add, and expectError checks both the
 * exception's class name and its message. Separate tests cover custom sorting, cross-width
 * assignment, abstract bases, stream encodings and file input and output.
 */
#include "platform/rtl/codepage.h"
#include "platform/rtl/streammemory.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/stringsansi.h"
#include "platform/rtl/textcase.h"
#include "platform/rtl/widestringlist.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace rtl;

// Both widths take and give QString here; the 8-bit list converts through cp1251.
template <class L> struct Adapt;
// The wide list already stores QString, so both directions are identity.
template <> struct Adapt<TWideStringList> {
    static QString in(const QString& s) { return s; }
    static QString out(const QString& s) { return s; }
};
template <> struct Adapt<TStringList> {
    static std::string in(const QString& s) { return toAnsi(s); }
    static QString out(const std::string& s) { return fromAnsi(s); }
};

// Takes a snapshot in index order, so one EXPECT_EQ can compare a whole list and print both sides
// when they differ.
template <class L> QStringList items(const L& list) {
    QStringList r;
    for (int i = 0; i < list.GetCount(); ++i)
        r << Adapt<L>::out(list.Get(i));
    return r;
}
// Clears first, so each call replaces the list's items. On a sorted list the result is in sorted
// order and the list's duplicate rule applies, not the order of values.
template <class L> void fill(L& list, const QStringList& values) {
    list.Clear();
    for (const QString& v : values)
        list.Add(Adapt<L>::in(v));
}

// A normal return records a failure. An exception of another type is not caught and fails the
// test. The class name the caught object reports must also equal the one a freshly built E
// reports.
template <class E, class F> void expectError(F&& f, const QString& message) {
    try {
        f();
        ADD_FAILURE() << "no exception, expected: " << message.toStdString();
    } catch (const E& e) {
        EXPECT_STREQ(e.className(), E(QString()).className());
        EXPECT_EQ(e.message(), message);
    }
}

template <class L> class StringListBoth : public ::testing::Test {
protected:
    // Runs before every test. The Cyrillic sort order and the case-insensitive matching of
    // Cyrillic names below depend on this collation.
    void SetUp() override { setCollationLocale(QStringLiteral("ru")); }
    L list;
    // Lets each test pass the same QString literal to either list width.
    static auto S(const QString& s) { return Adapt<L>::in(s); }
};
using ListTypes = ::testing::Types<TStringList, TWideStringList>;
// Each TYPED_TEST below runs twice, once per list type, with a fresh fixture and list each time.
TYPED_TEST_SUITE(StringListBoth, ListTypes);

TYPED_TEST(StringListBoth, DelimitedAndCommaTextRoundTrips) {
    // Each case is encoded to comma text and then parsed back, so both directions must agree. A
    // blank forces quotes unless delimiters are strict. An embedded quote is doubled inside a
    // quoted item. A lone empty item is written as "" so that it reads back as one item, while
    // empty items between others stay bare, as in a,,b.
    struct Case {
        QStringList items;
        QString comma;
        bool strict;
    } cases[] = {
        {{"a", "b", "c"}, "a,b,c", false},
        {{"a b", "x"}, "\"a b\",x", false},
        {{"a b", "x"}, "a b,x", true},
        {{"say \"hi\"", "q"}, "\"say \"\"hi\"\"\",q", false},
        {{""}, "\"\"", false},
        {{"a", "", "b"}, "a,,b", false},
        {{}, "", false},
        {{"Привет, мир", "ёж"}, "\"Привет, мир\",ёж", false},
        {{"tab\there"}, "\"tab\there\"", false},
    };
    for (const Case& c : cases) {
        // The strict flag persists between iterations, so each case sets it before filling.
        this->list.SetStrictDelimiter(c.strict);
        fill(this->list, c.items);
        EXPECT_EQ(Adapt<TypeParam>::out(this->list.CommaText()), c.comma) << c.comma.toStdString();
        this->list.SetCommaText(this->S(c.comma));
        EXPECT_EQ(items(this->list), c.items) << c.comma.toStdString();
    }
}

// In non-strict mode, blanks around items are dropped. An unclosed quote takes the rest of the
// text. Text made only of blanks gives no items. A semicolon is an ordinary character while the
// delimiter is a comma.
TYPED_TEST(StringListBoth, DelimitedTextParsing) {
    struct Case {
        QString text;
        bool strict;
        QStringList expected;
    } cases[] = {
        {"a b,c", false, {"a", "b", "c"}}, // a blank ends an unquoted item
        {"a b,c", true, {"a b", "c"}},
        {"  a ,  b  ", false, {"a", "b"}},
        {"a,", false, {"a", ""}}, // a delimiter at the end adds an empty item
        {",a", false, {"", "a"}},
        {"\"a\"b,c", false, {"a", "b", "c"}}, // text after a closing quote is an item of its own
        {"\"open, ended", false, {"open, ended"}},
        {"\"\"", false, {""}},
        {"   ", false, {}},
        {"x;y", false, {"x;y"}},
        {"Ёлка,ель", false, {"Ёлка", "ель"}},
    };
    for (const Case& c : cases) {
        this->list.SetStrictDelimiter(c.strict);
        this->list.SetDelimitedText(this->S(c.text));
        EXPECT_EQ(items(this->list), c.expected) << c.text.toStdString();
    }
    // Another delimiter and quote character.
    this->list.SetStrictDelimiter(false);
    // The delimiter and quote settings persist on the list and drive both SetDelimitedText and
    // DelimitedText.
    this->list.SetDelimiter(';');
    this->list.SetQuoteChar('\'');
    this->list.SetDelimitedText(this->S("'a;b';c"));
    EXPECT_EQ(items(this->list), QStringList({"a;b", "c"}));
    EXPECT_EQ(Adapt<TypeParam>::out(this->list.DelimitedText()), QStringLiteral("'a;b';c"));
    // CommaText still separates with a comma whatever Delimiter says, so "a;b" needs no quotes
    // there.
    EXPECT_EQ(Adapt<TypeParam>::out(this->list.CommaText()), QStringLiteral("a;b,c"));
}

TYPED_TEST(StringListBoth, TextSplitsOnEveryLineBreak) {
    // CRLF, LF and CR each end an item, so "\r\n\r\n" yields one empty item. The trailing "\n\r"
    // ends "six" and then an empty item.
    this->list.SetText(this->S("one\r\ntwo\nthree\rfour\r\n\r\nsix\n\r"));
    EXPECT_EQ(items(this->list), QStringList({"one", "two", "three", "four", "", "six", ""}));
    fill(this->list, {"a", "b"});
    // Text appends a CRLF after every item, the last one included.
    EXPECT_EQ(Adapt<TypeParam>::out(this->list.Text()), QStringLiteral("a\r\nb\r\n"));
    this->list.SetText(this->S(""));
    EXPECT_EQ(this->list.GetCount(), 0);
    this->list.SetLineBreak(this->S("|"));
    // With "|" as the line break, CRLF stays inside an item, and the trailing "|" only ends
    // "y\r\nz" without adding an empty item.
    this->list.SetText(this->S("x|y\r\nz|"));
    EXPECT_EQ(items(this->list), QStringList({"x", "y\r\nz"}));
    EXPECT_EQ(Adapt<TypeParam>::out(this->list.Text()), QStringLiteral("x|y\r\nz|"));
}

TYPED_TEST(StringListBoth, NamesAndValues) {
    // Names splits at the first separator, so "a=b=c" gives "a" and "b=c". An item without a
    // separator, such as "plain", has an empty name and an empty value.
    fill(this->list, {"key=value", "a=b=c", "=x", "plain", "Имя=Значение", "empty="});
    struct Case {
        int index;
        QString name, valueFromIndex;
    } cases[] = {
        {0, "key", "value"}, {1, "a", "b=c"},        {2, "", "x"},
        {3, "", ""},         {4, "Имя", "Значение"}, {5, "empty", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Adapt<TypeParam>::out(this->list.Names(c.index)), c.name) << c.index;
        EXPECT_EQ(Adapt<TypeParam>::out(this->list.ValueFromIndex(c.index)), c.valueFromIndex)
            << c.index;
    }
    // Lookup by name ignores case by default, for Latin and Cyrillic alike.
    EXPECT_EQ(Adapt<TypeParam>::out(this->list.Values(this->S("KEY"))), QStringLiteral("value"));
    EXPECT_EQ(Adapt<TypeParam>::out(this->list.Values(this->S("имя"))), QStringLiteral("Значение"));
    EXPECT_EQ(this->list.IndexOfName(this->S("plain")), -1); // no separator, no name
    // An empty name matches "=x" only, because "plain" has no separator and so no name at all.
    EXPECT_EQ(this->list.IndexOfName(this->S("")), 2);
    EXPECT_EQ(Adapt<TypeParam>::out(this->list.Values(this->S("missing"))), QString());
    // ValueFromIndex returns an empty string for an index out of range, whereas Names throws.
    EXPECT_EQ(Adapt<TypeParam>::out(this->list.ValueFromIndex(-1)), QString());

    // An existing name is updated in place. A new name is appended, at index 6 because six items
    // exist.
    this->list.SetValues(this->S("key"), this->S("new"));
    EXPECT_EQ(Adapt<TypeParam>::out(this->list.Get(0)), QStringLiteral("key=new"));
    this->list.SetValues(this->S("added"), this->S("1"));
    EXPECT_EQ(Adapt<TypeParam>::out(this->list.Get(6)), QStringLiteral("added=1"));
    // Deleting "a=b=c" shifts later items down, so "plain" moves from index 3 to index 2, which
    // the next call relies on.
    this->list.SetValues(this->S("A"), this->S("")); // an empty value deletes the item
    EXPECT_EQ(this->list.IndexOfName(this->S("a")), -1);
    this->list.SetValueFromIndex(2, this->S("v")); // "plain" has no name: it becomes "=v"
    EXPECT_EQ(Adapt<TypeParam>::out(this->list.Get(2)), QStringLiteral("=v"));

    // Only the items are cleared by fill, so the ':' separator persists. Only the first ':' splits
    // name from value.
    this->list.SetNameValueSeparator(':');
    fill(this->list, {"host:example.org:80"});
    EXPECT_EQ(Adapt<TypeParam>::out(this->list.Values(this->S("host"))),
              QStringLiteral("example.org:80"));
}

TYPED_TEST(StringListBoth, SortedDuplicatesModes) {
    // Sorted is set before filling, so each Add inserts in order.
    this->list.SetSorted(true);
    fill(this->list, {"b", "a", "c"});
    EXPECT_EQ(items(this->list), QStringList({"a", "b", "c"}));
    int index = -1;
    EXPECT_TRUE(this->list.Find(this->S("B"), index)); // case-insensitive by default
    EXPECT_EQ(index, 1);
    // On a miss, index receives the insertion point: "bb" would go after "b", at 2.
    EXPECT_FALSE(this->list.Find(this->S("bb"), index));
    EXPECT_EQ(index, 2);

    this->list.SetDuplicates(TDuplicates::dupIgnore);
    // dupIgnore returns the index of the matching item and inserts nothing.
    EXPECT_EQ(this->list.Add(this->S("B")), 1); // the existing item's index
    EXPECT_EQ(this->list.GetCount(), 3);
    this->list.SetDuplicates(TDuplicates::dupAccept);
    // Under dupAccept the new equal item goes before the existing "b", at 1, and the count becomes
    // 4.
    EXPECT_EQ(this->list.Add(this->S("B")), 1);
    EXPECT_EQ(items(this->list), QStringList({"a", "B", "b", "c"}));
    this->list.SetDuplicates(TDuplicates::dupError);
    expectError<EStringListError>([&] { this->list.Add(this->S("c")); },
                                  "String list does not allow duplicates");
    EXPECT_EQ(this->list.GetCount(), 4);
    // Insert, Put and Move would break the order, so a sorted list refuses them whatever the
    // index.
    expectError<EStringListError>([&] { this->list.Insert(0, this->S("z")); },
                                  "Operation not allowed on sorted list");
    expectError<EStringListError>([&] { this->list.Put(0, this->S("z")); },
                                  "Operation not allowed on sorted list");
    expectError<EStringListError>([&] { this->list.Move(0, 2); },
                                  "Operation not allowed on sorted list");
    EXPECT_EQ(this->list.GetCount(), 4); // the refused move lost nothing
    // Values on a sorted list keep the order.
    this->list.SetValues(this->S("aa"), this->S("1"));
    EXPECT_EQ(Adapt<TypeParam>::out(this->list.Get(1)), QStringLiteral("aa=1"));

    // Unsorted lists do not look for duplicates at all.
    TypeParam plain;
    plain.SetDuplicates(TDuplicates::dupError);
    plain.Add(this->S("x"));
    EXPECT_EQ(plain.Add(this->S("x")), 1);
}

TYPED_TEST(StringListBoth, CaseSensitivityAndLocaleOrder) {
    fill(this->list, {"banana", "Apple", "apple", "ёлка", "елка", "яблоко", "Жук"});
    // The case-insensitive search returns the first match, "Apple" at 1. After switching to
    // case-sensitive, only the exact "apple" at 2 matches.
    EXPECT_EQ(this->list.IndexOf(this->S("APPLE")), 1);
    this->list.SetCaseSensitive(true);
    EXPECT_EQ(this->list.IndexOf(this->S("APPLE")), -1);
    EXPECT_EQ(this->list.IndexOf(this->S("apple")), 2);
    this->list.SetSorted(true);
    // Lower case first among equals; е before ё; Latin before Cyrillic.
    EXPECT_EQ(items(this->list),
              QStringList({"apple", "Apple", "banana", "елка", "ёлка", "Жук", "яблоко"}));
    this->list.SetDuplicates(TDuplicates::dupError);
    // Comparison is case-sensitive here, so "BANANA" is not equal to "banana" and dupError does
    // not fire.
    EXPECT_NO_THROW(this->list.Add(this->S("BANANA"))); // differs in case: no duplicate
    // Switching to case-insensitive sorts again, so Find still works.
    this->list.SetCaseSensitive(false);
    int index = -1;
    EXPECT_TRUE(this->list.Find(this->S("ЖУК"), index));
    EXPECT_EQ(Adapt<TypeParam>::out(this->list.Get(index)), QStringLiteral("Жук"));
}

// Each index error names the offending index, and none of the refused calls changes the list.
TYPED_TEST(StringListBoth, IndexErrorsCarryClassAndMessage) {
    fill(this->list, {"a", "b"});
    const QString fmt = QStringLiteral("List index out of bounds (%1)");
    expectError<EStringListError>([&] { (void)this->list.Get(2); }, fmt.arg(2));
    expectError<EStringListError>([&] { (void)this->list.Get(-1); }, fmt.arg(-1));
    expectError<EStringListError>([&] { this->list.Delete(5); }, fmt.arg(5));
    // Insert accepts an index equal to Count but not beyond it. Move and Exchange check both of
    // their indices.
    expectError<EStringListError>([&] { this->list.Insert(3, this->S("x")); }, fmt.arg(3));
    expectError<EStringListError>([&] { (void)this->list.GetObject(2); }, fmt.arg(2));
    expectError<EStringListError>([&] { this->list.Exchange(0, 9); }, fmt.arg(9));
    expectError<EStringListError>([&] { this->list.Move(0, 2); }, fmt.arg(2));
    expectError<EStringListError>([&] { (void)this->list.Names(7); }, fmt.arg(7));
    // Asking for a capacity below the current count of 2 is refused with a message of its own.
    expectError<EStringListError>([&] { this->list.SetCapacity(1); },
                                  QStringLiteral("List capacity out of bounds (1)"));
    EXPECT_EQ(items(this->list), QStringList({"a", "b"}));
    // [a,b] becomes [a,b,c], then Move(2,0) gives [c,a,b] and Exchange(1,2) gives [c,b,a].
    this->list.Insert(2, this->S("c")); // the end is a valid place
    this->list.Move(2, 0);
    this->list.Exchange(1, 2);
    EXPECT_EQ(items(this->list), QStringList({"c", "b", "a"}));
}

TYPED_TEST(StringListBoth, ChangeEventsAndUpdateBatches) {
    int changing = 0, changed = 0;
    this->list.SetOnChanging(TNotifyEvent([&](TObject*) { ++changing; }));
    // The sender must be the list itself for OnChange to be counted.
    this->list.SetOnChange(TNotifyEvent([&](TObject* s) { changed += s == &this->list; }));
    this->list.Add(this->S("a"));
    this->list.Add(this->S("b"));
    EXPECT_EQ(changing, 2);
    EXPECT_EQ(changed, 2);
    // Updates nest. No OnChange fires until the outermost EndUpdate, and then the whole batch adds
    // one OnChanging and one OnChange.
    this->list.BeginUpdate();
    this->list.BeginUpdate();
    this->list.SetCommaText(this->S("x,y,z"));
    this->list.Delete(0);
    this->list.EndUpdate();
    EXPECT_EQ(changed, 2);
    this->list.EndUpdate();
    EXPECT_EQ(changing, 3);
    EXPECT_EQ(changed, 3);
    this->list.EndUpdate(); // unbalanced: ignored
    // Clearing a non-empty list fires events, raising changed to 4. The second Clear on an empty
    // list fires none.
    this->list.Clear();
    this->list.Clear(); // empty: no events
    EXPECT_EQ(changed, 4);
}

TYPED_TEST(StringListBoth, ObjectsAreWeakReferences) {
    auto* o = new TObject;
    TObject keep;
    // The list does not own its objects.
    this->list.AddObject(this->S("gone"), o);
    this->list.AddObject(this->S("kept"), &keep);
    EXPECT_EQ(this->list.IndexOfObject(o), 0);
    // Once o is freed, its slot reads null rather than a stale pointer, and IndexOfObject(nullptr)
    // finds that slot.
    o->Free();
    EXPECT_EQ(this->list.GetObject(0), nullptr);
    EXPECT_EQ(this->list.GetObject(1), &keep);
    EXPECT_EQ(this->list.IndexOfObject(nullptr), 0);
    // Exchange moves each object together with its string.
    this->list.Exchange(0, 1);
    EXPECT_EQ(this->list.GetObject(0), &keep);
}

TYPED_TEST(StringListBoth, AssignCopiesSettingsAndSurvivesSelf) {
    fill(this->list, {"a", "b"});
    this->list.SetDelimiter(';');
    // Assigning a list to itself keeps its items.
    this->list.Assign(&this->list);
    EXPECT_EQ(this->list.GetCount(), 2);
    TypeParam copy;
    // Assign copies the settings as well as the items, as the Delimiter check shows.
    copy.Assign(&this->list);
    EXPECT_TRUE(copy.Equals(&this->list));
    EXPECT_EQ(copy.Delimiter(), ';');
    copy.AddStrings(&copy); // doubles, no endless loop
    EXPECT_EQ(copy.GetCount(), 4);
}

// The comparison receives the list and two positions, not the strings, and returns a negative,
// zero or positive value. Here it orders items by length.
TEST(StringLists, CustomSortComparesPositions) {
    TWideStringList list;
    list.SetCommaText(QStringLiteral("ccc,a,bb,dddd,e"));
    using Impl = strcore::StringListImpl<TWideStrings>;
    list.CustomSort([](Impl* l, int i, int j) {
        const auto a = l->Get(i).size(), b = l->Get(j).size();
        return a < b ? -1 : a > b ? 1 : 0;
    });
    EXPECT_EQ(list.Get(0).size(), 1); // "a" and "e" in either order: the sort is not stable
    EXPECT_EQ(list.Get(1).size(), 1);
    EXPECT_EQ(list.Get(2), QStringLiteral("bb"));
    EXPECT_EQ(list.Get(3), QStringLiteral("ccc"));
    EXPECT_EQ(list.Get(4), QStringLiteral("dddd"));
    // A callback that contradicts itself cannot make the sort leave the list.
    list.CustomSort([](Impl*, int, int) { return std::rand() % 3 - 1; });
    EXPECT_EQ(list.GetCount(), 5);
    // Sort uses the list's own comparison, restoring alphabetical order after the arbitrary
    // callback.
    list.Sort();
    EXPECT_EQ(list.CommaText(), QStringLiteral("a,bb,ccc,dddd,e"));
}

TEST(StringLists, CrossWidthAssignAndAnsiView) {
    TWideStringList wide;
    wide.SetCommaText(QStringLiteral("Привет,日本"));
    TStringList narrow;
    // Converting to the 8-bit list replaces each character that cp1251 cannot hold with one '?'.
    narrow.Assign(&wide); // through the wide list's AssignTo
    EXPECT_EQ(narrow.Get(0), toAnsi(QStringLiteral("Привет")));
    EXPECT_EQ(narrow.Get(1), "??"); // cp1251 has no such characters
    TWideStringList back;
    // Cyrillic text survives the round trip through the 8-bit list.
    back.Assign(&narrow);
    EXPECT_EQ(back.Get(0), QStringLiteral("Привет"));

    // AnsiStrings returns the same view on every call. The view works on the wide list's own
    // items, so an Add through it appears in the wide list.
    TAnsiStrings* view = wide.AnsiStrings();
    EXPECT_EQ(view, wide.AnsiStrings());
    EXPECT_EQ(view->GetCount(), 2);
    view->Add(toAnsi(QStringLiteral("Ещё")));
    EXPECT_EQ(wide.Get(2), QStringLiteral("Ещё"));
    // A script cannot free the view through its handle.
    EXPECT_EQ(TObject::freeFromScript(view->handle()), HandleStatus::Refused);
    // This replaces the wide list's items with the 8-bit list's two items.
    wide.SetAnsiStrings(&narrow);
    EXPECT_EQ(wide.GetCount(), 2);
    EXPECT_EQ(wide.ClassName(), QStringLiteral("TTntStringList"));
    wide.setStringList({"x", "y"});
    EXPECT_EQ(wide.toStringList(), QStringList({"x", "y"}));
    // The list answers to both base class names.
    EXPECT_TRUE(wide.InheritsFrom("TWideStrings"));
    EXPECT_TRUE(wide.InheritsFrom("TTntStrings"));
}

TEST(StringLists, AbstractBasesRaise) {
    // The base classes raise EAbstractError from their abstract members.
    TStrings s;
    TWideStrings w;
    expectError<EAbstractError>([&] { s.Add("x"); }, "Abstract Error");
    expectError<EAbstractError>([&] { (void)w.GetCount(); }, "Abstract Error");
    expectError<EAbstractError>([&] { w.Clear(); }, "Abstract Error");
    TPersistent p;
    // Assign from an unsupported source raises EConvertError naming both classes.
    expectError<EConvertError>([&] { s.Assign(&p); }, "Cannot assign a TPersistent to a TStrings");
}

TEST(StringLists, StreamsWithAndWithoutByteOrderMark) {
    TWideStringList list;
    list.SetCommaText(QStringLiteral("Один,Два"));
    TMemoryStream m;
    // Saving writes the FF FE mark followed by UTF-16LE text. "Один\r\nДва\r\n" is 4+2+3+2 = 11
    // code units, so 22 bytes plus the 2-byte mark.
    list.SaveToStream(&m);
    EXPECT_EQ(m.bytes().left(2), QByteArray("\xFF\xFE"));
    EXPECT_EQ(m.Size(), 2 + 2 * 11); // mark, then "Один\r\nДва\r\n"
    m.SetPosition(0);
    TWideStringList back;
    back.LoadFromStream(&m);
    EXPECT_EQ(back.CommaText(), QStringLiteral("Один,Два"));
    EXPECT_EQ(back.LastFileCharSet(), TStreamCharSet::csUnicode);

    TMemoryStream raw;
    // Without the mark, the reader must also be told not to expect one.
    list.SaveToStream_BOM(&raw, false);
    raw.SetPosition(0);
    back.LoadFromStream_BOM(&raw, false);
    EXPECT_EQ(back.Get(1), QStringLiteral("Два"));

    // These cases cover a UTF-8 mark, a big-endian UTF-16 mark, and unmarked bytes, which are read
    // as cp1251. The last item may end with CRLF, LF or nothing.
    struct Case {
        QByteArray bytes;
        QString first;
        TStreamCharSet charSet;
    } cases[] = {
        {QByteArray("\xEF\xBB\xBF\xD0\x81\xD0\xB6\r\n"), QStringLiteral("Ёж"),
         TStreamCharSet::csUtf8},
        {QByteArray("\xFE\xFF\x04\x01\x04\x36", 6), QStringLiteral("Ёж"),
         TStreamCharSet::csUnicodeSwapped},
        {QByteArray("\xA8\xE6\n"), QStringLiteral("Ёж"), TStreamCharSet::csAnsi},
    };
    for (const Case& c : cases) {
        TMemoryStream s;
        s.WriteBuffer(c.bytes.constData(), c.bytes.size());
        s.SetPosition(0);
        // The same list is reused. Asserting a count of 1 shows that loading replaces the items
        // rather than appending to them, and it stops the test before Get(0) on an empty list.
        back.LoadFromStream(&s);
        ASSERT_EQ(back.GetCount(), 1);
        EXPECT_EQ(back.Get(0), c.first);
        EXPECT_EQ(back.LastFileCharSet(), c.charSet);
        // The 8-bit list reads the same bytes, converting marked text to cp1251.
        s.SetPosition(0);
        TStringList narrow;
        narrow.LoadFromStream(&s);
        EXPECT_EQ(narrow.Get(0), toAnsi(c.first));
    }
}

class StringListFiles : public ::testing::Test {
protected:
    // The temporary directory and its files are removed when the fixture is destroyed.
    QTemporaryDir dir;
    QByteArray bytesOf(const QString& path) {
        QFile f(path);
        // A failed open is recorded as a test failure and yields an empty array.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

TEST_F(StringListFiles, WideListWritesUtf16WithMarkAndReadsItBack) {
    // The Cyrillic file name also exercises non-ASCII path handling.
    const QString path = dir.filePath(QStringLiteral("жанры.txt"));
    TWideStringList genres;
    // The text has no trailing break, but SaveToFile still writes CRLF after the last item, as the
    // expected text shows.
    genres.SetText(QStringLiteral("Рок\r\nДжаз\r\nЁ-поп"));
    genres.SaveToFile(path);
    QByteArray expected("\xFF\xFE");
    const QString text = QStringLiteral("Рок\r\nДжаз\r\nЁ-поп\r\n");
    // The expected bytes are the string's UTF-16 code units as laid out in memory.
    expected.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    EXPECT_EQ(bytesOf(path), expected);
    TWideStringList back;
    back.LoadFromFile(path);
    EXPECT_TRUE(back.Equals(&genres));
    back.Add(QStringLiteral("Блюз"));
    back.SaveToFile(path); // replaced as a whole
    TWideStringList again;
    again.LoadFromFile(path);
    EXPECT_EQ(again.GetCount(), 4);
}

TEST_F(StringListFiles, EightBitListWritesCp1251AndCodePageForms) {
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    TStringList list;
    list.Add(toAnsi(QStringLiteral("Строка")));
    // The 8-bit list writes its bytes unchanged, with no mark, and adds CRLF after each item.
    list.SaveToFile(path);
    EXPECT_EQ(bytesOf(path), QByteArray("\xD1\xF2\xF0\xEE\xEA\xE0\r\n"));
    TStringList back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.Get(0), toAnsi(QStringLiteral("Строка")));

    TWideStringList wide;
    wide.Add(QStringLiteral("Строка"));
    // The Ex forms take a code page number. 866 and 65001 (UTF-8) each round-trip the Cyrillic
    // text.
    wide.AnsiStrings()->SaveToFileEx(path, 866);
    EXPECT_EQ(bytesOf(path), QByteArray("\x91\xe2\xe0\xae\xaa\xa0\r\n"));
    wide.Clear();
    wide.AnsiStrings()->LoadFromFileEx(path, 866);
    EXPECT_EQ(wide.Get(0), QStringLiteral("Строка"));
    wide.AnsiStrings()->SaveToFileEx(path, 65001);
    wide.AnsiStrings()->LoadFromFileEx(path, 65001);
    EXPECT_EQ(wide.Get(0), QStringLiteral("Строка"));
    // A code page the converter rejects raises EConvertError before any item changes.
    EXPECT_THROW(wide.AnsiStrings()->LoadFromFileEx(path, 12345), EConvertError);
    EXPECT_EQ(wide.Get(0), QStringLiteral("Строка")); // a failed load changes nothing

    const QString missing = dir.filePath(QStringLiteral("нет.txt"));
    // The message quotes the path and appends the system's reason.
    expectError<EFOpenError>([&] { back.LoadFromFile(missing); },
                             "Cannot open file \"" + missing + "\". No such file or directory");
    const QString noFolder = dir.filePath(QStringLiteral("нет/нет.txt"));
    // Saving does not create a missing folder. It raises EFCreateError instead.
    EXPECT_THROW(back.SaveToFile(noFolder), EFCreateError);
}

} // namespace
