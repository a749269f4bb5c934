/*
 * Reads the binary component format. A signature comes first, then the root's header and body; a
 * body is properties up to vaNull, then child components up to vaNull. Each value begins with a
 * type byte, which is converted to the property's PropType and stored through the property's
 * accessor; collections and string lists have their own layouts. References to components are
 * queued as fixups and resolved by name once the whole tree is read, and only then does each
 * loaded component get Loaded(). Problems inside one property become a single EReadError naming
 * the owner and path. Look-ahead reads a byte and seeks back, so the stream must allow relative
 * seeks.
 */
#include "platform/rtl/streamreader.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/streamfiler_p.h"
#include "platform/rtl/streamproperties.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/stringswide.h"
#include "platform/rtl/textcase.h"

#include <cstring>
#include <memory>

namespace rtl {

using namespace filer;

namespace {
// Deeper nesting than any real form has; a stream that nests further is
// damaged or hostile and would otherwise exhaust the stack.
constexpr int kMaxDepth = 200;

// Thrown inside a property read; carries the reason for the one message.
struct PropertyProblem {
    // The text that follows the colon in readProperty's "Error reading ..." message.
    QString reason;
};
} // namespace

void TReader::invalidFormat() {
    throw EReadError(QStringLiteral("Invalid stream format"));
}
// Throws PropertyProblem rather than EReadError, so that readProperty can add the owner and
// property path to the message.
void TReader::invalidValue() {
    throw PropertyProblem{QStringLiteral("Invalid property value")};
}

void TReader::readBytes(void* buffer, std::int64_t count) {
    stream_->ReadBuffer(buffer, count);
}

std::uint8_t TReader::readByte() {
    std::uint8_t b = 0;
    readBytes(&b, 1);
    return b;
}

std::uint8_t TReader::peekByte() {
    const std::uint8_t b = readByte();
    // Steps back over the byte just read, so the next read sees it again.
    stream_->Seek(-1, TSeekOrigin::soCurrent);
    return b;
}

void TReader::skipChildPosition() {
    // The child-position value must be an Int8, Int16 or Int32 item; it is read and discarded.
    const std::uint8_t t = readByte();
    if (t != vaInt8 && t != vaInt16 && t != vaInt32) invalidFormat();
    readIntegerOf(t);
}

std::string TReader::readShortString() {
    // A length byte followed by that many bytes, so at most 255; a length of 0 gives an empty
    // string.
    const std::uint8_t n = readByte();
    std::string s(n, '\0');
    readBytes(s.data(), n);
    return s;
}

// Values are signed and read in host byte order: a vaInt8 byte of 0xFF gives -1.
std::int64_t TReader::readIntegerOf(std::uint8_t type) {
    switch (type) {
    case vaInt8: {
        std::int8_t v;
        readBytes(&v, 1);
        return v;
    }
    case vaInt16: {
        std::int16_t v;
        readBytes(&v, 2);
        return v;
    }
    case vaInt32: {
        std::int32_t v;
        readBytes(&v, 4);
        return v;
    }
    case vaInt64: {
        std::int64_t v;
        readBytes(&v, 8);
        return v;
    }
    default:
        invalidValue();
    }
}

QString TReader::readTextOf(std::uint8_t type) {
    auto readLength = [&](int unit) {
        std::int32_t n = 0;
        readBytes(&n, 4);
        // Never allocate for more than the stream holds.
        if (n < 0 || std::int64_t{n} * unit > stream_->Size() - stream_->Position())
            throw EReadError(QStringLiteral("Stream read error"));
        return n;
    };
    switch (type) {
    case vaString:
        return fromAnsi(readShortString());
    case vaLString: {
        std::string s(static_cast<std::size_t>(readLength(1)), '\0');
        readBytes(s.data(), static_cast<std::int64_t>(s.size()));
        return fromAnsi(s);
    }
    case vaUTF8String: {
        std::string s(static_cast<std::size_t>(readLength(1)), '\0');
        readBytes(s.data(), static_cast<std::int64_t>(s.size()));
        return fromUtf8(s);
    }
    case vaWString: {
        const std::int32_t n = readLength(2);
        // UTF-16 units are read straight into the string's buffer in host byte order; n = 3 needs
        // 6 bytes left in the stream.
        QString s(n, Qt::Uninitialized);
        readBytes(s.data(), std::int64_t{n} * 2);
        return s;
    }
    default:
        invalidValue();
    }
}

double TReader::readFloatOf(std::uint8_t type) {
    switch (type) {
    case vaExtended: {
        unsigned char ext[10];
        readBytes(ext, 10);
        return fromExtended(ext);
    }
    case vaSingle: {
        float f;
        readBytes(&f, 4);
        return f;
    }
    case vaDate: {
        double d;
        readBytes(&d, 8);
        return d;
    }
    case vaCurrency: {
        std::int64_t c;
        readBytes(&c, 8);
        // Currency is an integer scaled by 10000, so a stored 12345 gives 1.2345.
        return static_cast<double>(c) / 10000.0;
    }
    default:
        // Integer items are also accepted for floats (vaInt8 3 gives 3.0); any other tag raises
        // through readIntegerOf.
        return static_cast<double>(readIntegerOf(type));
    }
}

TComponent* TReader::ReadRootComponent(TComponent* root) {
    char signature[4];
    readBytes(signature, 4);
    if (std::memcmp(signature, kSignature, 4) != 0) invalidFormat();
    std::uint8_t prefix = peekByte();
    // A byte whose high nibble is F is a flags byte placed before the class name; without one, the
    // class name starts right here.
    if ((prefix & 0xF0) == 0xF0) {
        readByte();
        if (prefix & ffChildPos) skipChildPosition();
    }
    const QString className = fromAnsi(readShortString());
    const QString name = fromAnsi(readShortString());
    // Owns the root only when it is created here; Free runs if anything throws before the release
    // below.
    std::unique_ptr<TComponent, void (*)(TComponent*)> created(nullptr,
                                                               [](TComponent* c) { c->Free(); });
    if (!root) {
        created.reset(CreateComponent(FindClass(className), nullptr));
        root = created.get();
    }
    root_ = root;
    // Both states are set before any property is read; on failure they are cleared on the root
    // only, and the error is rethrown.
    root->setState(TComponentStateE::csLoading, true);
    root->setState(TComponentStateE::csReading, true);
    try {
        // The root is renamed only when the stream gives a non-empty name that differs from the
        // current one.
        if (!name.isEmpty() && name != root->Name()) root->SetName(name);
        // The root goes first in loaded_; each child is appended after its own body, so
        // grandchildren come before their parents.
        loaded_.push_back(TWeak<TComponent>(root));
        readComponentBody(root, 0);
    } catch (...) {
        root->setState(TComponentStateE::csReading, false);
        root->setState(TComponentStateE::csLoading, false);
        throw;
    }
    // Runs after the whole tree exists, so a property may refer to a component streamed later.
    resolveFixups();
    // Weak references skip components that were destroyed during loading.
    for (const TWeak<TComponent>& w : loaded_) {
        if (TComponent* c = w.get()) {
            c->setState(TComponentStateE::csReading, false);
            c->Loaded();
        }
    }
    // Ownership passes to the caller only after every step has succeeded.
    created.release();
    return root;
}

void TReader::readComponentBody(TComponent* c, int depth) {
    if (depth > kMaxDepth) invalidFormat();
    // Properties until the first vaNull, then children until the second; each readByte consumes
    // its terminator.
    while (peekByte() != vaNull)
        readProperty(c, c, depth);
    readByte();
    while (peekByte() != vaNull)
        readChild(c, depth + 1);
    readByte();
}

TComponent* TReader::readChild(TComponent* parent, int depth) {
    if (depth > kMaxDepth) invalidFormat();
    std::uint8_t flags = 0;
    if ((peekByte() & 0xF0) == 0xF0) {
        flags = readByte() & 0x0F;
        if (flags & ffChildPos) skipChildPosition();
    }
    const QString className = fromAnsi(readShortString());
    const QString name = fromAnsi(readShortString());
    TComponent* child = nullptr;
    bool createdHere = false;
    // An inherited child already exists and is found by name on the root; any other child is
    // created with the root as its owner, however deep it is nested.
    if (flags & ffInherited) {
        child = root_->FindComponent(name);
        if (!child) throw EReadError(QStringLiteral("Ancestor for '%1' not found").arg(name));
    } else {
        child = CreateComponent(FindClass(className), root_);
        createdHere = true;
    }
    try {
        child->setState(TComponentStateE::csLoading, true);
        child->setState(TComponentStateE::csReading, true);
        if (createdHere && !name.isEmpty()) child->SetName(name);
        // The streamed parent is applied only to components that report HasParent.
        if (child->HasParent()) child->SetParentComponent(parent);
        readComponentBody(child, depth);
    } catch (...) {
        // Only a child created here is freed; an inherited child still belongs to the root.
        if (createdHere) child->Free();
        throw;
    }
    loaded_.push_back(TWeak<TComponent>(child));
    return child;
}

void TReader::readProperty(TObject* instance, TComponent* component, int depth) {
    const QString path = fromAnsi(readShortString());
    try {
        // A dotted path walks through Object properties: "Font.Name" fetches the Font object and
        // then sets Name on it.
        const QStringList parts = path.split(QLatin1Char('.'));
        TObject* object = instance;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            // A list of strings streams its items as "<property>.Strings".
            const PublishedProperty* p = FindPublishedProperty(object->classInfo(), parts[i]);
            // Each step needs an Object property with a getter that returns a non-null object.
            if (!p || p->type != PropType::Object || !p->getObject || !p->getObject(object))
                throw PropertyProblem{QStringLiteral("Property %1 does not exist").arg(parts[i])};
            object = p->getObject(object);
        }
        const QString& last = parts.back();
        // Any path ending in "Strings" on a TStrings or TWideStrings is read as a list, whatever
        // properties the object publishes.
        if ((object->is<TStrings>() || object->is<TWideStrings>()) &&
            sameName(QStringView(last), u"Strings")) {
            readStringsList(object);
            return;
        }
        const PublishedProperty* p = FindPublishedProperty(object->classInfo(), last);
        if (!p) throw PropertyProblem{QStringLiteral("Property %1 does not exist").arg(last)};
        if (p->type == PropType::Object) {
            TObject* sub = p->getObject ? p->getObject(object) : nullptr;
            // An Object property as the last segment is accepted only as a TCollection given by a
            // vaCollection item.
            if (!sub || !sub->is<TCollection>() || readByte() != vaCollection) invalidValue();
            readCollection(sub, component, depth);
            return;
        }
        if (p->readOnly()) throw PropertyProblem{QStringLiteral("Property is read-only")};
        readValueInto(object, *p, depth);
    } catch (const PropertyProblem& problem) {
        const QString owner = component->Name();
        throw EReadError(QStringLiteral("Error reading %1%2%3: %4")
                             .arg(owner, owner.isEmpty() ? QString() : QStringLiteral("."), path,
                                  problem.reason));
    } catch (const EReadError&) {
        throw;
    } catch (const Exception& e) {
        // Any other Exception is wrapped the same way, with its own message as the reason.
        const QString owner = component->Name();
        throw EReadError(
            QStringLiteral("Error reading %1%2%3: %4")
                .arg(owner, owner.isEmpty() ? QString() : QStringLiteral("."), path, e.message()));
    }
}

void TReader::readValueInto(TObject* object, const PublishedProperty& p, int depth) {
    const std::uint8_t type = readByte();
    switch (p.type) {
    case PropType::Integer: {
        const std::int64_t v = readIntegerOf(type);
        // Integer properties take any integer tag but only 32-bit values: a vaInt64 of 5000000000
        // is rejected.
        if (v < INT32_MIN || v > INT32_MAX) invalidValue();
        p.setOrdinal(object, v);
        return;
    }
    case PropType::Int64:
        p.setOrdinal(object, readIntegerOf(type));
        return;
    case PropType::Boolean:
        if (type == vaTrue || type == vaFalse) {
            // vaTrue stores 1 and vaFalse stores 0.
            p.setOrdinal(object, type == vaTrue);
        } else if (type == vaIdent) {
            const QString id = fromAnsi(readShortString());
            if (!sameName(QStringView(id), u"True") && !sameName(QStringView(id), u"False"))
                invalidValue();
            p.setOrdinal(object, sameName(QStringView(id), u"True"));
        } else {
            invalidValue();
        }
        return;
    case PropType::Enum: {
        if (type != vaIdent) invalidValue();
        const QString id = fromAnsi(readShortString());
        // The stored ordinal is the name's index in names, with ASCII case ignored.
        for (std::size_t i = 0; i < p.names.size(); ++i)
            if (sameName(QStringView(p.names[i]), QStringView(id))) {
                p.setOrdinal(object, static_cast<std::int64_t>(i));
                return;
            }
        invalidValue();
    }
    case PropType::Set: {
        if (type != vaSet) invalidValue();
        std::int64_t bits = 0;
        // Element names run until an empty name ends the set.
        for (std::string e = readShortString(); !e.empty(); e = readShortString()) {
            const QString id = fromAnsi(e);
            bool known = false;
            // Only the first 64 names can set bits, which keeps the shift in range; a name listed
            // twice sets both bits.
            for (std::size_t i = 0; i < p.names.size() && i < 64; ++i)
                if (sameName(QStringView(p.names[i]), QStringView(id))) {
                    bits |= std::int64_t{1} << i;
                    known = true;
                }
            if (!known) invalidValue();
        }
        p.setOrdinal(object, bits);
        return;
    }
    case PropType::Char:
    case PropType::WideChar: {
        std::int64_t code;
        if (type == vaString || type == vaLString || type == vaWString || type == vaUTF8String) {
            const QString s = readTextOf(type);
            if (s.size() != 1) invalidValue();
            // The text must be exactly one character; for Char it is stored as its cp1251 code.
            // Integer items give the code directly.
            code = p.type == PropType::Char
                       ? static_cast<unsigned char>(wideToAnsiChar(s[0].unicode()))
                       : s[0].unicode();
        } else {
            code = readIntegerOf(type);
        }
        p.setOrdinal(object, code);
        return;
    }
    case PropType::Float:
        p.setFloat(object, readFloatOf(type));
        return;
    case PropType::String:
    case PropType::WideString:
        p.setText(object, readTextOf(type));
        return;
    case PropType::Method: {
        // vaNil clears the handler by setting an empty name.
        if (type == vaNil) {
            p.setText(object, QString());
            return;
        }
        if (type != vaIdent) invalidValue();
        const QString name = fromAnsi(readShortString());
        // Handler names are resolved through OnFindMethod; without a callback, or when it returns
        // false, the value is invalid.
        if (!OnFindMethod || !OnFindMethod(root_, object, p, name)) invalidValue();
        return;
    }
    case PropType::Component:
        if (type == vaNil) {
            p.setObject(object, nullptr);
        } else if (type == vaIdent) {
            // Stored by name and resolved after the tree is read; the instance is held weakly, so
            // one destroyed in the meantime is skipped.
            fixups_.push_back(Fixup{TWeak<TObject>(object), &p, fromAnsi(readShortString())});
        } else {
            invalidValue();
        }
        return;
    case PropType::Object:
        break;
    }
    (void)depth;
    invalidValue();
}

void TReader::readCollection(TObject* object, TComponent* component, int depth) {
    auto* collection = static_cast<TCollection*>(object);
    // The scope guard pairs EndUpdate with BeginUpdate even when reading throws; Clear makes the
    // streamed items replace the existing ones.
    collection->BeginUpdate();
    const auto endUpdate = onScopeExit([&] { collection->EndUpdate(); });
    collection->Clear();
    while (peekByte() != vaNull) {
        // Checked at each item, because items may nest further collections through readProperty.
        if (depth > kMaxDepth) invalidFormat();
        const std::uint8_t t = peekByte();
        // An Int8/16/32 item placed before vaList is consumed and dropped.
        if (t == vaInt8 || t == vaInt16 || t == vaInt32) readIntegerOf(readByte()); // order
        if (readByte() != vaList) invalidValue();
        TCollectionItem* item = collection->Add();
        while (peekByte() != vaNull)
            readProperty(item, component, depth + 1);
        readByte();
    }
    readByte();
}

void TReader::readStringsList(TObject* object) {
    if (readByte() != vaList) invalidValue();
    std::vector<QString> items;
    while (peekByte() != vaNull)
        items.push_back(readTextOf(readByte()));
    readByte();
    // Only a complete list replaces the items.
    if (object->is<TWideStrings>()) {
        auto* w = static_cast<TWideStrings*>(object);
        w->BeginUpdate();
        const auto endUpdate = onScopeExit([&] { w->EndUpdate(); });
        w->Clear();
        for (const QString& s : items)
            w->Add(s);
    } else {
        auto* a = static_cast<TStrings*>(object);
        a->BeginUpdate();
        const auto endUpdate = onScopeExit([&] { a->EndUpdate(); });
        a->Clear();
        for (const QString& s : items)
            a->Add(toAnsi(s));
    }
}

void TReader::resolveFixups() {
    for (const Fixup& f : fixups_) {
        TObject* object = f.instance.get();
        if (!object) continue;
        TComponent* target = nullptr;
        // The name "Owner" refers to the root.
        if (sameName(QStringView(f.name), u"Owner")) {
            target = root_;
        } else {
            // "Form1.Button1" finds Button1 when the root is named Form1; a prefix naming any
            // other root finds nothing.
            const qsizetype dot = f.name.indexOf(QLatin1Char('.'));
            if (dot < 0)
                target = root_->FindComponent(f.name);
            else if (sameName(QStringView(f.name).left(dot), QStringView(root_->Name())))
                target = root_->FindComponent(f.name.mid(dot + 1));
        }
        // A name that is not found leaves the property as it was, as the
        // platform leaves such references pending.
        if (target) f.prop->setObject(object, target);
    }
    // Cleared so that a later ReadRootComponent does not apply these references again.
    fixups_.clear();
}

} // namespace rtl
