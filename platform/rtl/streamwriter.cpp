/*
 * Serializes a component tree: WriteDescendent sets root_ and rootAncestor_, writes the signature
 * and starts writeComponent at the root. writeComponent writes a header, the properties, a null
 * byte, each child in turn and a final null byte. writeProperty compares each published property
 * with the ancestor's value, or with the default when there is no ancestor, and writes only values
 * that differ. Each value is written as a type byte followed by its data. root_ is used to name
 * references; rootAncestor_ is used to match children to inherited components.
 */
#include "platform/rtl/streamwriter.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/streamfiler_p.h"
#include "platform/rtl/streamproperties.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/stringswide.h"

namespace rtl {

using namespace filer;

void TWriter::writeByte(std::uint8_t b) {
    stream_->WriteBuffer(&b, 1);
}

void TWriter::writeShortString(const std::string& s) {
    // A short string holds at most 255 bytes, so longer text is cut to fit the length byte; a
    // 300-byte name writes only its first 255 bytes.
    const std::size_t n = std::min<std::size_t>(s.size(), 255);
    writeByte(static_cast<std::uint8_t>(n));
    stream_->WriteBuffer(s.data(), static_cast<std::int64_t>(n));
}

void TWriter::writePropName(const QString& name) {
    writeShortString(toAnsi(name));
}

void TWriter::writeInteger(std::int64_t v) {
    // Picks the smallest form that holds v: 100 is vaInt8 plus 1 byte, 1000 is vaInt16 plus 2,
    // 70000 is vaInt32 plus 4, and anything beyond 32 bits is vaInt64 plus 8. The bytes are
    // written in memory order.
    if (v >= -128 && v <= 127) {
        writeByte(vaInt8);
        const auto b = static_cast<std::int8_t>(v);
        stream_->WriteBuffer(&b, 1);
    } else if (v >= -32768 && v <= 32767) {
        writeByte(vaInt16);
        const auto w = static_cast<std::int16_t>(v);
        stream_->WriteBuffer(&w, 2);
    } else if (v >= INT32_MIN && v <= INT32_MAX) {
        writeByte(vaInt32);
        const auto d = static_cast<std::int32_t>(v);
        stream_->WriteBuffer(&d, 4);
    } else {
        writeByte(vaInt64);
        stream_->WriteBuffer(&v, 8);
    }
}

void TWriter::writeAnsi(const QString& s) {
    const std::string bytes = toAnsi(s);
    // Up to 255 ansi bytes uses the short form with a length byte; longer text uses vaLString with
    // a 4-byte length.
    if (bytes.size() <= 255) {
        writeByte(vaString);
        writeShortString(bytes);
    } else {
        writeByte(vaLString);
        const auto n = static_cast<std::int32_t>(bytes.size());
        stream_->WriteBuffer(&n, 4);
        stream_->WriteBuffer(bytes.data(), n);
    }
}

void TWriter::writeWide(const QString& s) {
    writeByte(vaWString);
    // The length counts UTF-16 units, and the data takes two bytes per unit.
    const auto n = static_cast<std::int32_t>(s.size());
    stream_->WriteBuffer(&n, 4);
    stream_->WriteBuffer(s.utf16(), std::int64_t{n} * 2);
}

void TWriter::writeFloat(double v) {
    writeByte(vaExtended);
    unsigned char ext[10];
    // Floats are stored as 10-byte extended values produced by toExtended.
    toExtended(v, ext);
    stream_->WriteBuffer(ext, 10);
}

void TWriter::writeIdent(const QString& s) {
    writeByte(vaIdent);
    writeShortString(toAnsi(s));
}

QString TWriter::referenceName(TComponent* c) const {
    // Names are relative to the root: the root itself is "Owner", a component it owns is its bare
    // name, and any other is Owner.Name. An empty result means the component cannot be named.
    if (c == root_) return QStringLiteral("Owner");
    if (c->Owner() == root_) return c->Name();
    if (c->Owner() && !c->Owner()->Name().isEmpty() && !c->Name().isEmpty())
        return c->Owner()->Name() + QLatin1Char('.') + c->Name();
    return QString();
}

void TWriter::WriteDescendent(TComponent* root, TComponent* ancestor) {
    root_ = root;
    rootAncestor_ = ancestor;
    stream_->WriteBuffer(kSignature, 4);
    writeComponent(root, ancestor);
}

void TWriter::writeComponent(TComponent* c, TComponent* ancestor) {
    // An inherited component is preceded by a flag byte whose high nibble is 0xF0.
    if (ancestor) writeByte(0xF0 | ffInherited);
    writeShortString(c->className());
    writeShortString(toAnsi(c->Name()));
    writeProperties(c, ancestor, QString());
    writeByte(vaNull);
    c->GetChildren(
        [&](TComponent* child) {
            // Each child is matched by name within rootAncestor_, not within the parent's
            // ancestor. A child with no name, or with no match, is written in full.
            TComponent* childAncestor = rootAncestor_ && !child->Name().isEmpty()
                                            ? rootAncestor_->FindComponent(child->Name())
                                            : nullptr;
            writeComponent(child, childAncestor);
        },
        root_);
    writeByte(vaNull);
}

void TWriter::writeProperties(TObject* object, TObject* ancestor, const QString& prefix) {
    // prefix builds dotted paths for nested objects; for example "Font." plus "Size" gives
    // "Font.Size".
    for (const PublishedProperty* p : PublishedProperties(object->classInfo()))
        writeProperty(object, ancestor, *p, prefix + p->name);
}

void TWriter::writeProperty(TObject* object, TObject* ancestor, const PublishedProperty& p,
                            const QString& path) {
    // The ancestor's value counts only when it has the same property.
    if (ancestor && !FindPublishedProperty(ancestor->classInfo(), p.name)) ancestor = nullptr;
    switch (p.type) {
    case PropType::Integer:
    case PropType::Int64:
    case PropType::Boolean:
    case PropType::Enum:
    case PropType::Set:
    case PropType::Char:
    case PropType::WideChar: {
        // Only properties with both a getter and a setter are stored.
        if (!p.getOrdinal || !p.setOrdinal) return;
        const std::int64_t v = p.getOrdinal(object);
        // A value equal to the ancestor's, or to defaultOrdinal, writes nothing, not even the
        // name.
        if (v == (ancestor ? p.getOrdinal(ancestor) : p.defaultOrdinal)) return;
        writePropName(path);
        if (p.type == PropType::Boolean) {
            writeByte(v ? vaTrue : vaFalse);
        } else if (p.type == PropType::Enum && v >= 0 && v < std::int64_t(p.names.size())) {
            writeIdent(p.names[static_cast<std::size_t>(v)]);
        } else if (p.type == PropType::Set) {
            writeByte(vaSet);
            // Each set bit i below 64 writes names[i], and a zero byte ends the list; for example
            // v = 5 writes names[0] and names[2].
            for (std::size_t i = 0; i < p.names.size() && i < 64; ++i)
                if (v & (std::int64_t{1} << i)) writeShortString(toAnsi(p.names[i]));
            writeByte(0);
        } else if (p.type == PropType::Char) {
            // The ordinal is taken as an ansi byte, converted to its wide character and written as
            // a one-character ansi string.
            writeAnsi(QString(QChar(ansiToWideChar(static_cast<unsigned char>(v)))));
        } else if (p.type == PropType::WideChar) {
            writeWide(QString(QChar(static_cast<char16_t>(v))));
        } else {
            writeInteger(v);
        }
        return;
    }
    case PropType::Float: {
        if (!p.getFloat || !p.setFloat) return;
        const double v = p.getFloat(object);
        // There is no per-property float default, so values are compared with 0.0 when there is no
        // ancestor.
        if (v == (ancestor ? p.getFloat(ancestor) : 0.0)) return;
        writePropName(path);
        writeFloat(v);
        return;
    }
    case PropType::String:
    case PropType::WideString:
    case PropType::Method: {
        if (!p.getText || !p.setText) return;
        const QString v = p.getText(object);
        if (v == (ancestor ? p.getText(ancestor) : QString())) return;
        writePropName(path);
        if (p.type == PropType::Method) {
            // An empty handler name is written as vaNil; any other name is written as an
            // identifier.
            if (v.isEmpty())
                writeByte(vaNil);
            else
                writeIdent(v);
        } else if (p.type == PropType::String) {
            writeAnsi(v);
        } else {
            writeWide(v);
        }
        return;
    }
    case PropType::Component: {
        if (!p.getObject || !p.setObject) return;
        auto* ref = static_cast<TComponent*>(p.getObject(object));
        const QString name = ref ? referenceName(ref) : QString();
        const auto* ancestorRef =
            ancestor ? static_cast<TComponent*>(p.getObject(ancestor)) : nullptr;
        const QString ancestorName = ancestorRef ? ancestorRef->Name() : QString();
        // Skipped when both references are nil, or when both are set and the name matches the
        // ancestor reference's plain Name.
        if (name == ancestorName && (ref == nullptr) == (ancestorRef == nullptr)) return;
        if (ref && name.isEmpty()) return; // a component the stream cannot name
        writePropName(path);
        if (ref)
            writeIdent(name);
        else
            writeByte(vaNil);
        return;
    }
    case PropType::Object: {
        if (!p.getObject) return;
        TObject* sub = p.getObject(object);
        if (!sub) return;
        TObject* ancestorSub = ancestor ? p.getObject(ancestor) : nullptr;
        if (sub->is<TCollection>()) {
            auto* col = static_cast<TCollection*>(sub);
            // A collection is written when it has items or when the ancestor has this sub-object.
            // Its items are compared with defaults only, since they have no ancestor.
            if (col->Count() == 0 && !ancestorSub) return;
            writePropName(path);
            writeByte(vaCollection);
            for (int i = 0; i < col->Count(); ++i) {
                writeByte(vaList);
                writeProperties(col->Items(i), nullptr, QString());
                writeByte(vaNull);
            }
            writeByte(vaNull);
        } else if (sub->is<TStrings>() || sub->is<TWideStrings>()) {
            const bool wide = sub->is<TWideStrings>();
            const int count = wide ? static_cast<TWideStrings*>(sub)->GetCount()
                                   : static_cast<TStrings*>(sub)->GetCount();
            if (count == 0 && !ancestorSub) return;
            // A string list is written under "<path>.Strings" as a vaList of items. 8-bit items
            // pass through fromAnsi and then writeAnsi.
            writePropName(path + QStringLiteral(".Strings"));
            writeByte(vaList);
            for (int i = 0; i < count; ++i) {
                if (wide)
                    writeWide(static_cast<TWideStrings*>(sub)->Get(i));
                else
                    writeAnsi(fromAnsi(static_cast<TStrings*>(sub)->Get(i)));
            }
            writeByte(vaNull);
        } else if (!sub->is<TComponent>()) {
            // Other sub-objects are flattened under "path.", compared with the ancestor's
            // sub-object. Component-valued sub-objects are not written here.
            writeProperties(sub, ancestorSub, path + QLatin1Char('.'));
        }
        return;
    }
    }
}

} // namespace rtl
