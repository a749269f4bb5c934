#pragma once
// TReader: reads a component tree in the platform's binary component format.
// Components of the stream are created only from registered classes
// (RegisterClass; anything else raises EClassNotFound "Class %s not found").
// A property error raises EReadError "Error reading <component>.<property>:
// <reason>"; a damaged or foreign stream raises EReadError ("Invalid stream
// format", "Stream read error"). References to other components are resolved
// by name once everything is read; then every component read gets Loaded.

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/object.h"

namespace rtl {

class TComponent;
class TStream;
struct PublishedProperty;

class TReader {
public:
    explicit TReader(TStream* stream) : stream_(stream) {}

    // Reads the signature and the root component into root (its class name
    // in the stream is not checked), or into a new component of the stream's
    // class when root is null (freed again if reading fails).
    TComponent* ReadRootComponent(TComponent* root);

    // Binds the event property prop of instance to the handler called
    // methodName; false when there is none (the property is then an error).
    std::function<bool(TComponent* root, TObject* instance, const PublishedProperty& prop,
                       const QString& methodName)>
        OnFindMethod;

private:
    struct Fixup {
        TWeak<TObject> instance;
        const PublishedProperty* prop;
        QString name;
    };

    void readComponentBody(TComponent* c, int depth);
    TComponent* readChild(TComponent* parent, int depth);
    void readProperty(TObject* instance, TComponent* component, int depth);
    void readValueInto(TObject* object, const PublishedProperty& p, int depth);
    void readCollection(TObject* collection, TComponent* component, int depth);
    void readStringsList(TObject* strings);
    void skipChildPosition();
    void resolveFixups();

    std::uint8_t readByte();
    std::uint8_t peekByte();
    void readBytes(void* buffer, std::int64_t count);
    std::string readShortString();
    std::int64_t readIntegerOf(std::uint8_t type);
    QString readTextOf(std::uint8_t type);
    double readFloatOf(std::uint8_t type);
    [[noreturn]] void invalidFormat();
    [[noreturn]] void invalidValue();

    TStream* stream_;
    TComponent* root_ = nullptr;
    std::vector<Fixup> fixups_;
    std::vector<TWeak<TComponent>> loaded_;
};

} // namespace rtl
