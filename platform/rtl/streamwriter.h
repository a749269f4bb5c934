#pragma once
// TWriter: writes a component tree in the platform's binary component format
// ("TPF0", then each component: class name, name, its published properties,
// its children). Only properties that differ from their default, or in the
// descendent form from the ancestor's, are written.

#include <QString>
#include <cstdint>
#include <string>

namespace rtl {

class TComponent;
class TObject;
class TStream;
struct PublishedProperty;

class TWriter {
public:
    explicit TWriter(TStream* stream) : stream_(stream) {}

    // The signature, then root and its children. With an ancestor, only what
    // differs from it (and from its components of the same names) is
    // written, and components the ancestor has are marked inherited.
    void WriteDescendent(TComponent* root, TComponent* ancestor);

private:
    void writeComponent(TComponent* c, TComponent* ancestor);
    void writeProperties(TObject* object, TObject* ancestor, const QString& prefix);
    void writeProperty(TObject* object, TObject* ancestor, const PublishedProperty& p,
                       const QString& path);
    QString referenceName(TComponent* c) const;

    void writeByte(std::uint8_t b);
    void writeShortString(const std::string& s); // length byte + bytes
    void writePropName(const QString& name);
    void writeInteger(std::int64_t v);
    void writeAnsi(const QString& s);
    void writeWide(const QString& s);
    void writeFloat(double v);
    void writeIdent(const QString& s);

    TStream* stream_;
    TComponent* root_ = nullptr;
    TComponent* rootAncestor_ = nullptr;
};

} // namespace rtl
